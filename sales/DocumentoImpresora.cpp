#include "DocumentoImpresora.h"

#include "Errores.h"
#include "UVav_AvudizeZA.h"

QString NombreDocumento(ClaseDocumento clase)
{
    switch (clase) {
    case ClaseDocumento::Factura:
        return QStringLiteral("factura");
    case ClaseDocumento::NotaCredito:
        return QStringLiteral("nota de crédito");
    case ClaseDocumento::Ninguna:
        break;
    }
    return QStringLiteral("documento");
}

EstadoS2 EstadoS2::Leer(const QString& respuesta)
{
    EstadoS2 e;
    e.estado = static_cast<int>(EnteroDe(respuesta, CamposS2::Estado));
    switch (EnteroDe(respuesta, CamposS2::Documento)) {
    case 0:
        e.clase = ClaseDocumento::Ninguna;
        break;
    case 1:
        e.clase = ClaseDocumento::Factura;
        break;
    case 2:
        e.clase = ClaseDocumento::NotaCredito;
        break;
    default:
        throw Error(QStringLiteral("La respuesta de la impresora no se puede leer: «%1», en la "
                                   "posición %2, no es una clase de documento.")
                        .arg(CampoDe(respuesta, CamposS2::Documento))
                        .arg(CamposS2::Documento.posicion));
    }
    e.lineas = static_cast<int>(EnteroDe(respuesta, CamposS2::Lineas));
    e.numero = EnteroDe(respuesta, CamposS2::Numero);
    e.subtotal = EnteroDe(respuesta, CamposS2::Subtotal);
    e.impuesto = EnteroDe(respuesta, CamposS2::Impuesto);
    return e;
}

qint64 UltimoNumeroS1(const QString& respuesta, ClaseDocumento clase)
{
    return EnteroDe(respuesta, clase == ClaseDocumento::NotaCredito ? CamposS1::UltimaNotaCredito
                                                                     : CamposS1::UltimaFactura);
}

bool TDocumentoImpresora::EsEste(const EstadoS2& impresora) const
{
    // A number not known yet (no answer came since its first line) cannot
    // tell it apart from another document of its kind; the kind must do.
    return impresora.Abierto() && impresora.clase == clase
           && (numero == 0 || impresora.numero == numero);
}

TDocumentoImpresora::Caso TDocumentoImpresora::Decidir(const EstadoS2& impresora,
                                                       bool ventaPresente) const
{
    if (!Conocido())
        return impresora.Abierto() ? Caso::Terminar : Caso::Nuevo;
    if (EsEste(impresora))
        return dejado || !ventaPresente ? Caso::Terminar : Caso::Seguir;
    // Gone from the printer: closed meanwhile, or dropped. Only a document
    // whose number is known can have been closed: the payment that closes
    // one always follows an answer that showed it.
    return numero > 0 ? Caso::Consultar : Caso::Perdido;
}

bool TDocumentoImpresora::CerradoSegun(qint64 ultimoNumero) const
{
    return numero > 0 && ultimoNumero >= numero;
}

void TDocumentoImpresora::Adoptar(const EstadoS2& impresora)
{
    Olvidar();
    clase = impresora.clase;
    dejado = true;
    Actualizar(impresora);
}

void TDocumentoImpresora::LineaAceptada(ClaseDocumento deLaLinea)
{
    if (!Conocido())
        clase = deLaLinea;
    ++lineas;
}

void TDocumentoImpresora::LineaSinRespuesta(ClaseDocumento deLaLinea)
{
    if (!Conocido())
        clase = deLaLinea;
    incierta = true;
}

bool TDocumentoImpresora::ResolverIncierta(const EstadoS2& impresora)
{
    const bool impresa = incierta && EsEste(impresora) && impresora.lineas > lineas;
    incierta = false;
    return impresa;
}

void TDocumentoImpresora::Actualizar(const EstadoS2& impresora)
{
    if (!EsEste(impresora))
        return;
    numero = impresora.numero;
    // With a line still in doubt the count stays what is known to be ours.
    if (!incierta)
        lineas = impresora.lineas;
    total = impresora.Total();
}

QString TDocumentoImpresora::Nombre() const
{
    const QString nombre = NombreDocumento(clase);
    return numero > 0 ? nombre + u' ' + QString::number(numero).rightJustified(8, u'0') : nombre;
}
