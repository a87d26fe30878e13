#include "DocumentoImpresora.h"

#include "NumeroTexto.h"
#include "UVav_AvudizeZA.h"

#include <cmath>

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

QString TeclaDocumento(ClaseDocumento clase)
{
    return clase == ClaseDocumento::NotaCredito ? QStringLiteral("F6") : QStringLiteral("F5");
}

namespace {

// A hundredths field read as the labels read it (the process locale).
qint64 Centimos(const QString& respuesta, CampoRespuesta campo)
{
    return static_cast<qint64>(std::llround(numero::leer(CampoDe(respuesta, campo))));
}

}  // namespace

EstadoS2 EstadoS2::Leer(const QString& respuesta)
{
    EstadoS2 e;
    e.subtotal = Centimos(respuesta, CamposS2::Subtotal);
    e.impuesto = Centimos(respuesta, CamposS2::Impuesto);
    const std::optional<qint64> clase = CifrasDe(respuesta, CamposS2::Documento);
    const std::optional<qint64> lineas = CifrasDe(respuesta, CamposS2::Lineas);
    const std::optional<qint64> numero = CifrasDe(respuesta, CamposS2::Numero);
    e.muestraDocumento = clase && lineas && numero && *clase >= 0 && *clase <= 2;
    if (!e.muestraDocumento)
        return e;
    e.clase = *clase == 1   ? ClaseDocumento::Factura
              : *clase == 2 ? ClaseDocumento::NotaCredito
                            : ClaseDocumento::Ninguna;
    e.lineas = static_cast<int>(*lineas);
    e.numero = *numero;
    return e;
}

std::optional<qint64> UltimoNumeroS1(const QString& respuesta, ClaseDocumento clase)
{
    return CifrasDe(respuesta, clase == ClaseDocumento::NotaCredito ? CamposS1::UltimaNotaCredito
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
    if (!impresora.muestraDocumento) {
        // Only the till's own marks tell, and the amounts: a document left
        // open shows what it holds, and one showing nothing may have been
        // closed meanwhile, which "S1" tells by its count. Without a count
        // only one whose payment never began is known not to be closed.
        if (!Conocido())
            return Caso::Nuevo;
        if (!dejado && ventaPresente)
            return Caso::Seguir;
        if (impresora.MuestraAbierto())
            return Caso::Terminar;
        if (NumeroCierre() > 0)
            return Caso::Consultar;
        return cobrando ? Caso::Desconocido : Caso::Perdido;
    }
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
    return NumeroCierre() > 0 && ultimoNumero >= NumeroCierre();
}

bool TDocumentoImpresora::Coincide(const EstadoS2& impresora) const
{
    if (!impresora.muestraDocumento)
        return true;
    return Conocido() ? EsEste(impresora) : !impresora.Abierto();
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
    if (!impresora.muestraDocumento) {
        // The amounts are the document in progress's, whoever's it is.
        if (Conocido())
            total = impresora.Total();
        return;
    }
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
    const qint64 n = NumeroCierre();
    return n > 0 ? nombre + u' ' + QString::number(n).rightJustified(8, u'0') : nombre;
}

QString TDocumentoImpresora::Tecla() const
{
    return dejado ? QStringLiteral("F5 o F6") : TeclaDocumento(clase);
}
