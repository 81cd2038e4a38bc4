/*
 * Builds a gallery page from a table: each row of kPreguntes becomes a caption and a tZ72Preg
 * beside it, one row pitch below the last. The kind is set before the value; the value then comes
 * either from the field's own initialisation or from the table's text, followed by
 * PosaValorADescripcio. Frame and page heights are worked out from the number of rows, so a new
 * row needs no other change here.
 */
#include "Z72.Controls.DemoPreg.h"

#include "Z72.Controls.DemoSuport.h"
#include "Z72.Controls.Preg.h"

#include <QRect>
#include <QWidget>

namespace {

struct PregDemo {
    const char* etiqueta;
    tZ72PregTipus tipus;
    const char* valor;
    tZ72TipusInicialitzacio inicialitzacio;
};

// The sample questions, one a row.
constexpr PregDemo kPreguntes[] = {
    {"Ejercicio", tZ72PregAny, "2026", tZ72iCap},
    {"Mes", tZ72PregMes, "3", tZ72iCap},
    {"Mes (0 = todos)", tZ72PregMesAmb0, "", tZ72iTodos},
    {"Serie", tZ72PregSeries, "A", tZ72iCap},
    {"Forma de cobro", tZ72PregFormaCobrament, "0303030", tZ72iCap},
    {"Forma de pago", tZ72PregFormaPagament, "0100000", tZ72iCap},
    {"C.P. y poblacion", tZ72PregCPLocalitat, "08001 BARCELONA", tZ72iCap},
    {"Cliente", tZ72PregKDCLI, "1", tZ72iCap},
    {"Proveedor", tZ72PregKDPRO, "", tZ72iCap},
    {"Seccion", tZ72PregKDSEC, "", tZ72iCap},
    {"Articulo", tZ72PregKDART, "", tZ72iCap},
    {"Nombre del cliente", tZ72PregKDCLIDesc, "BAR LA PLAZA", tZ72iCap},
    {"Subcuenta", tZ72PregJXSBC, "", tZ72iCap},
    {"Periodo", tZ72PregDQPeriode, "1T", tZ72iCap},
};

}  // namespace

QWidget* CreaPaginaDemoPreg(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    constexpr int x0 = 24;
    constexpr int xPreg = 180;
    constexpr int pas = 30;
    const int files = int(std::size(kPreguntes));
    // The 14 rows give a frame 14 * 30 + 36 = 456 high; the page later ends at 32 + 420 + 24 =
    // 476.
    MarcDemo(pagina, QStringLiteral("Preguntas de campo"), kColorDemoBlau, QRect(8, 8, 580, files * pas + 36));
    int y = 32;
    for (const PregDemo& p : kPreguntes) {
        EtiquetaDemo(pagina, QString::fromUtf8(p.etiqueta), x0, y + 4);
        auto* preg = new tZ72Preg(pagina);
        // The kind's number makes the object name, which stays unique while no kind appears twice
        // in the table.
        preg->setObjectName(QStringLiteral("preg%1").arg(int(p.tipus)));
        preg->move(xPreg, y);
        preg->resize(380, preg->height());
        preg->SetTipus(p.tipus);
        preg->SetTipusInicialitzacio(p.inicialitzacio);
        // For these rows the valor column is not read.
        if (p.inicialitzacio == tZ72iTodos)
            preg->InicialitzaSegonsTipusInicialitzacio();
        else {
            preg->SetTextSenseFormat(QString::fromUtf8(p.valor));
            preg->PosaValorADescripcio();
        }
        y += pas;
    }
    pagina->resize(600, y + 24);
    return pagina;
}
