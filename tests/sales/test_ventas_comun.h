#pragma once
// What the sale, department, system form and start-up tests share: answer
// texts with fields at their positions, a window already shown with a quiet
// printer, and clicks on the controls by name.

#include "Kit.h"

#include "TextoArchivo.h"

#include "BotonTexto.h"
#include "RejillaTexto.h"
#include "UMainMorvalin.h"
#include "Uproductos.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <utility>

namespace ventas {

// An answer text of `largo` spaces with each field written at its 1-based
// position.
inline QByteArray Respuesta(std::initializer_list<std::pair<int, QByteArray>> campos,
                            int largo = 100)
{
    QByteArray t(largo, ' ');
    for (const auto& [posicion, valor] : campos)
        t.replace(posicion - 1, valor.size(), valor);
    return t;
}

// "S2": subtotal at 5, tax at 19, total at 57 (the condition at 68 is one of its digits).
inline QByteArray S2(const QByteArray& subtotal, const QByteArray& impuesto,
                     const QByteArray& total)
{
    return Respuesta({{5, subtotal}, {19, impuesto}, {57, total}});
}
inline QByteArray S2Cero()
{
    return S2("0000000000000", "0000000000000", "0000000000000");
}

// "S1": day's sales at 7, last invoice at 22, invoices of the day at 34,
// identification at 67, time at 77, date at 83.
inline QByteArray S1(const QByteArray& identificacion = "ZPA0000001")
{
    return Respuesta({{7, "000000000001234"},
                      {22, "00000042"},
                      {34, "00007"},
                      {67, identificacion},
                      {77, "134502"},
                      {83, "241226"}});
}

// A data file of these texts as the program writes it (windows-1252, CR LF).
inline QByteArray Lineas(const QStringList& lineas)
{
    QList<QByteArray> ansi;
    for (const QString& l : lineas)
        ansi << texto::aAnsi(l);
    return kit::Lineas(ansi);
}

// The main window shown, its start-up work done against a printer that
// answers S1 and S2 with neutral texts and no data files; no message left.
class VentanaMostrada : public kit::FixtureVentas {
protected:
    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        if (HasFatalFailure())
            return;
        impresora.respuestas["S1"] = S1();
        impresora.respuestas["S2"] = S2Cero();
        Ventana()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Ventana()));
        ASSERT_TRUE(kit::MensajesCapturados().isEmpty()) << kit::MensajesCapturados().join('\n').toStdString();
    }

    void Pulsar(const char* nombre)
    {
        QAbstractButton* b = Control<QAbstractButton>(nombre);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString Texto(const char* etiqueta) const { return Control<QLabel>(etiqueta)->text(); }
    QString Edit(const char* edit) const { return Control<QLineEdit>(edit)->text(); }
    TRejilla* Items() const { return Control<TRejilla>("Items"); }
    TRejilla* Catalogo() const { return FProductos->NGPLU(); }
    TBoton* Producto(int n) const { return Ventana()->BotonProducto(n); }

    // One catalogue row: PLU, Descripción, Precio, IVA.
    void Articulo(int fila, const QString& plu, const QString& descripcion,
                  const QString& precio = QString(), const QString& iva = QStringLiteral("12"))
    {
        Catalogo()->SetCells(0, fila, plu);
        Catalogo()->SetCells(1, fila, descripcion);
        Catalogo()->SetCells(2, fila, precio);
        Catalogo()->SetCells(3, fila, iva);
    }

    // A click on a row of the item grid (a click anywhere when it is empty).
    void ClicFila(int fila)
    {
        TRejilla* g = Items();
        const QPoint punto = fila < 0 ? QPoint(20, 20)
                                      : g->visualRect(g->model()->index(fila, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
    }

    // The department set as the main window holds it: the four captions,
    // then the four lists.
    QStringList Principal() const
    {
        QStringList t;
        for (int d = 1; d <= 4; ++d)
            t << Ventana()->BotonDepartamento(d)->text();
        for (const QByteArray* l : {&PLUsDepartamento1, &PLUsDepartamento2, &PLUsDepartamento3,
                                    &PLUsDepartamento4})
            t << texto::deAnsi(*l);
        return t;
    }

    // The three totals labels, in order.
    std::vector<QString> Etiquetas() const
    {
        return {Texto("lsubtotal"), Texto("lIVA"), Texto("ltotal")};
    }
    std::vector<QString> Fila(int fila) const
    {
        std::vector<QString> celdas;
        for (int c = 0; c < 4; ++c)
            celdas.push_back(Items()->Cells(c, fila));
        return celdas;
    }
};

}  // namespace ventas
