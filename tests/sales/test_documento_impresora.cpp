// What the till decides from the printer's answers about the document it
// has open there, away from any window: the S2 answer as the printer writes
// it, the road a document key takes, and a line left in doubt.

#include "DocumentoImpresora.h"
#include "Errores.h"
#include "FiscalEngine.h"

#include "Comandos.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using Caso = TDocumentoImpresora::Caso;
constexpr auto Factura = ClaseDocumento::Factura;
constexpr auto Nota = ClaseDocumento::NotaCredito;

EstadoS2 Abierto(ClaseDocumento clase, qint64 numero, int lineas = 1)
{
    EstadoS2 e;
    e.clase = clase;
    e.numero = numero;
    e.lineas = lineas;
    return e;
}

// An answer that carries only subtotal, tax, total and condition.
EstadoS2 SinCampos(qint64 subtotal = 0)
{
    EstadoS2 e;
    e.muestraDocumento = false;
    e.subtotal = subtotal;
    return e;
}

TDocumentoImpresora Conocido(ClaseDocumento clase, qint64 numero, bool dejado = false)
{
    TDocumentoImpresora d;
    d.clase = clase;
    d.numero = numero;
    d.dejado = dejado;
    d.lineas = 1;
    return d;
}

// Left open with the number it will close as, as the till counted it.
TDocumentoImpresora Contado(ClaseDocumento clase, qint64 esperado)
{
    TDocumentoImpresora d = Conocido(clase, 0, true);
    d.esperado = esperado;
    return d;
}

// Left open once its record was written: a payment may have closed it.
TDocumentoImpresora Cobrando(ClaseDocumento clase)
{
    TDocumentoImpresora d = Conocido(clase, 0, true);
    d.cobrando = true;
    return d;
}

QString Leer(fpemu::FiscalEngine& impresora)
{
    return QString::fromLatin1(impresora.estado("S2").texto);
}

// The answers of the emulator itself, so the positions the till reads are
// the ones the printer writes.
TEST(EstadoS2, ReadsThePrintersOwnAnswer)
{
    fpemu::Opciones o;
    o.silencioso = true;
    fpemu::FiscalEngine impresora(o);
    EstadoS2 e = EstadoS2::Leer(Leer(impresora));
    EXPECT_TRUE(e.muestraDocumento);
    EXPECT_FALSE(e.Abierto());
    EXPECT_EQ(e.numero, 0);

    ASSERT_TRUE(impresora.ejecutar(comandos::lineaVenta("Cafe", "A", 12.5, 2)).aceptado);
    ASSERT_TRUE(impresora.ejecutar(comandos::lineaVenta("Torta", "B", 10, 1)).aceptado);
    e = EstadoS2::Leer(Leer(impresora));
    EXPECT_EQ(e.clase, Factura);
    EXPECT_EQ(e.numero, 1);
    EXPECT_EQ(e.lineas, 2);
    EXPECT_EQ(e.Total(), 3500 + 300 + 100);

    // A payment begun does not change the whole amount.
    ASSERT_TRUE(impresora.ejecutar("201000000001000").aceptado);
    e = EstadoS2::Leer(Leer(impresora));
    EXPECT_EQ(e.Total(), 3900);
    ASSERT_TRUE(impresora.ejecutar("201000000002900").aceptado);

    ASSERT_TRUE(impresora.ejecutar(comandos::lineaDevolucion("Cafe", "A", 12.5, 1)).aceptado);
    e = EstadoS2::Leer(Leer(impresora));
    EXPECT_EQ(e.clase, Nota);
    EXPECT_EQ(e.numero, 1);
    EXPECT_EQ(UltimoNumeroS1(QString::fromLatin1(impresora.estado("S1").texto), Factura), 1);
    EXPECT_EQ(UltimoNumeroS1(QString::fromLatin1(impresora.estado("S1").texto), Nota), 0);
    EXPECT_FALSE(UltimoNumeroS1(QStringLiteral("S1") + QString(36, u'0'), Nota).has_value())
        << "an answer that stops before the credit note's number";
}

// The document fields belong to the printer library that fills them: an
// answer with blanks or nothing there is read for its amounts alone, and
// only an amount that is not a number is an error.
TEST(EstadoS2, AnAnswerWithoutTheDocumentFieldsIsReadForItsAmounts)
{
    // Subtotal 25,00 at 5, tax 3,00 at 19, total 28,00 at 57, condition at 68.
    QString parte = QStringLiteral("S2  0000000002500 0000000000300") + QString(25, u' ')
                    + QStringLiteral("0000280000000") + QStringLiteral("\r\n");
    ASSERT_EQ(parte.indexOf(QStringLiteral("0000280000000")), 56);
    const QString bien = QStringLiteral("S2") + QString(71, u'0') + QStringLiteral("\r\n");
    const QString casos[] = {
        parte,
        QString(bien).replace(17, 1, u'7'),         // a kind it does not know
        QString(bien).replace(48, 8, QString(8, u' ')),  // no number
        bien.left(50),                              // cut inside the number
    };
    for (const QString& c : casos) {
        SCOPED_TRACE(c.toStdString());
        const EstadoS2 e = EstadoS2::Leer(c);
        EXPECT_FALSE(e.muestraDocumento);
        EXPECT_FALSE(e.Abierto());
    }
    EXPECT_EQ(EstadoS2::Leer(parte).Total(), 2800);

    QLocale::setDefault(QLocale(QStringLiteral("es_VE")));
    try {
        EstadoS2::Leer(QString(bien).replace(8, 1, u'x'));
        ADD_FAILURE() << "a subtotal that is no number was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("0000x00000000"))) << e.mensaje().toStdString();
    }
}

// The road a document key takes, from what the till knows and what the
// printer shows.
TEST(TDocumentoImpresora, DecidesFromWhatThePrinterShows)
{
    struct Fila {
        const char* nombre;
        TDocumentoImpresora conocido;
        EstadoS2 impresora;
        bool ventaPresente;
        Caso caso;
    };
    const Fila filas[] = {
        {"nothing anywhere", {}, {}, false, Caso::Nuevo},
        {"found open, not ours", {}, Abierto(Factura, 7), false, Caso::Terminar},
        {"ours from F7, its sale on screen", Conocido(Factura, 5), Abierto(Factura, 5), true,
         Caso::Seguir},
        {"ours from F7, its sale gone", Conocido(Factura, 5), Abierto(Factura, 5), false,
         Caso::Terminar},
        {"ours left open", Conocido(Factura, 5, true), Abierto(Factura, 5), true, Caso::Terminar},
        {"ours gone from the printer", Conocido(Factura, 5, true), {}, true, Caso::Consultar},
        {"another invoice open", Conocido(Factura, 5), Abierto(Factura, 6), true, Caso::Consultar},
        {"a credit note open", Conocido(Factura, 5), Abierto(Nota, 5), true, Caso::Consultar},
        {"number not known, its kind open", Conocido(Nota, 0, true), Abierto(Nota, 3), true,
         Caso::Terminar},
        {"number not known, nothing open", Conocido(Factura, 0, true), {}, true, Caso::Perdido},
        // Without the document fields only the till's own marks tell.
        {"no fields, nothing known", {}, SinCampos(), true, Caso::Nuevo},
        {"no fields, ours from F7", Conocido(Nota, 0), SinCampos(), true, Caso::Seguir},
        {"no fields, ours left open", Conocido(Nota, 0, true), SinCampos(2500), true, Caso::Terminar},
        {"no fields, ours without its sale", Conocido(Nota, 0), SinCampos(2500), false, Caso::Terminar},
        // Showing nothing: closed or dropped. The count tells, when there is
        // one; without it, only a document whose payment never began cannot
        // have been closed.
        {"no fields, nothing shown, counted", Contado(Nota, 4), SinCampos(), true, Caso::Consultar},
        {"no fields, nothing shown, never paid", Conocido(Nota, 0, true), SinCampos(), true,
         Caso::Perdido},
        {"no fields, nothing shown, its payment begun", Cobrando(Nota), SinCampos(), true,
         Caso::Desconocido},
    };
    for (const Fila& f : filas)
        EXPECT_EQ(f.conocido.Decidir(f.impresora, f.ventaPresente), f.caso) << f.nombre;

    const TDocumentoImpresora cinco = Conocido(Factura, 5);
    EXPECT_TRUE(cinco.CerradoSegun(5));
    EXPECT_TRUE(cinco.CerradoSegun(6));
    EXPECT_FALSE(cinco.CerradoSegun(4));
    EXPECT_FALSE(Conocido(Factura, 0).CerradoSegun(9));
}

// Whether the printer's answer shows what the till knows: then the till
// needs to ask nothing more before a document key prints.
TEST(TDocumentoImpresora, CoincidesWhenTheAnswerShowsWhatItKnows)
{
    struct Fila {
        const char* nombre;
        TDocumentoImpresora conocido;
        EstadoS2 impresora;
        bool coincide;
    };
    const Fila filas[] = {
        {"nothing anywhere", {}, {}, true},
        {"a document it does not know of", {}, Abierto(Factura, 7), false},
        {"its own document", Conocido(Factura, 5), Abierto(Factura, 5), true},
        {"its own, number not known yet", Conocido(Factura, 0), Abierto(Factura, 5), true},
        {"another number", Conocido(Factura, 5), Abierto(Factura, 6), false},
        {"the other kind", Conocido(Factura, 5), Abierto(Nota, 5), false},
        {"its own gone", Conocido(Factura, 5), {}, false},
        {"no fields", Conocido(Nota, 0), SinCampos(), true},
    };
    for (const Fila& f : filas)
        EXPECT_EQ(f.conocido.Coincide(f.impresora), f.coincide) << f.nombre;
}

// A line sent without an answer is on the printer when its count of lines
// grew past the lines known to be there.
TEST(TDocumentoImpresora, ALineInDoubtIsSettledByThePrintersCount)
{
    TDocumentoImpresora d;
    d.LineaAceptada(Factura);
    d.Actualizar(Abierto(Factura, 3, 1));
    d.LineaSinRespuesta(Nota);  // a return line refused or not: the kind stays
    EXPECT_EQ(d.clase, Factura);
    EXPECT_TRUE(d.incierta);
    d.Actualizar(Abierto(Factura, 3, 2));
    EXPECT_EQ(d.lineas, 1) << "while in doubt, only what is known counts";

    TDocumentoImpresora tomada = d;
    EXPECT_TRUE(tomada.ResolverIncierta(Abierto(Factura, 3, 2)));
    EXPECT_FALSE(tomada.incierta);
    TDocumentoImpresora perdida = d;
    EXPECT_FALSE(perdida.ResolverIncierta(Abierto(Factura, 3, 1)));
    TDocumentoImpresora otra = d;
    EXPECT_FALSE(otra.ResolverIncierta(Abierto(Factura, 4, 5))) << "not this document";

    // The first line of all without an answer: the kind comes from the line.
    TDocumentoImpresora primera;
    primera.LineaSinRespuesta(Nota);
    EXPECT_EQ(primera.clase, Nota);
    EXPECT_EQ(primera.Nombre(), QStringLiteral("nota de crédito"));
    EXPECT_EQ(Conocido(Factura, 12).Nombre(), QStringLiteral("factura 00000012"));
}

}  // namespace
