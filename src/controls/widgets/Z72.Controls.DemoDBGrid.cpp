/*
 * Fills a local SQLite table with 3000 generated articles and shows it in the database grid with a
 * search box above. If the local table cannot be made, the page turns to the company connection of
 * the main thread, and with neither it shows only a message. Both sources supply four columns in
 * the same order, so a single list of field names drives the grid's columns, its key and the
 * search filter.
 */
#include "Z72.Controls.DemoDBGrid.h"

#include "Z72.Controls.DBGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* const kNoms[] = {"CAFE CON LECHE", "CORTADO", "AGUA MINERAL", "ZUMO DE NARANJA", "BOCADILLO JAMON",
                             "TOSTADA TOMATE", "CROISSANT", "CERVEZA CANA", "VINO TINTO", "TORTILLA PATATAS",
                             "ENSALADA MIXTA", "CALAMARES", "PATATAS BRAVAS", "FLAN CASERO", "INFUSION"};

// A local articles table: CODI (key), NOM, PREU, STOCK.
bool OmpleArticles(dal::Connection& c)
{
    if (!c.ExecSQL(QStringLiteral("CREATE TABLE ARTICLES (CODI VARCHAR(10) PRIMARY KEY, NOM VARCHAR(30), "
                                  "PREU NUMERIC(12,4), STOCK INTEGER)")))
        return false;
    // One transaction covers all the inserts; without it SQLite would commit each row on its own,
    // which is far slower.
    if (!c.StartTransaction())
        return false;
    dal::Query q(c, QStringLiteral("INSERT INTO ARTICLES VALUES (:C, :N, :P, :S)"));
    for (int i = 1; i <= 3000; ++i) {
        // Padding to five digits, A00001 to A03000, makes the text order of the key equal to the
        // numeric order.
        q.SetParam(QStringLiteral("C"), QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')));
        // The 15 names repeat in turn and the number keeps each description distinct: 1 gives
        // "CORTADO 1", 15 gives "CAFE CON LECHE 15". The modulus must match the length of kNoms.
        q.SetParam(QStringLiteral("N"), QStringLiteral("%1 %2").arg(QString::fromLatin1(kNoms[i % 15])).arg(i));
        // Prices run from 0.00 to 19.99: row 1 costs 0.37 and row 100 costs 17.00 (3700 % 2000 =
        // 1700).
        q.SetParam(QStringLiteral("P"), double((i * 37) % 2000) / 100.0);
        // Stock runs from -20 to 229, so some rows are negative and exercise the red display: row
        // 1 has -7, row 2 has 6.
        q.SetParam(QStringLiteral("S"), (i * 13) % 250 - 20);
        if (!q.Exec())
            return false;
    }
    return c.Commit();
}

}  // namespace

QWidget* CreaPaginaDemoDBGrid(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    auto* caixa = new QVBoxLayout(pagina);

    // The local database lives as long as the page.
    auto* connexio = new dal::Connection;
    QObject::connect(pagina, &QObject::destroyed, [connexio]() { delete connexio; });
    connexio->SetParam(QStringLiteral("DriverID"), QStringLiteral("SQLite"));
    const bool local = connexio->Open() && OmpleArticles(*connexio);

    dal::Connection* empresa = nullptr;
    // The tests run from left to right, so the thread pointer is checked before its connection is
    // asked for.
    if (!local && ExisteixGLOB() && GLOB().ThreadPrincipal && GLOB().ThreadPrincipal->ConnexioEmpresa().Connected())
        empresa = &GLOB().ThreadPrincipal->ConnexioEmpresa();
    if (!local && !empresa) {
        caixa->addWidget(new QLabel(QStringLiteral("No hay ninguna base de datos abierta."), pagina));
        return pagina;
    }

    auto* cerca = new QLineEdit(pagina);
    cerca->setPlaceholderText(QStringLiteral("Buscar por descripción..."));
    caixa->addWidget(cerca);
    auto* grid = new tZ72DBGrid(pagina);
    caixa->addWidget(grid, 1);

    // The position in this list is the column number: 0 key, 1 description, 2 price, 3 stock. The
    // switch below relies on that order for both sources.
    const QStringList camps = local ? QStringList{QStringLiteral("CODI"), QStringLiteral("NOM"), QStringLiteral("PREU"),
                                                  QStringLiteral("STOCK")}
                                    : QStringList{QStringLiteral("A_CODIGO"), QStringLiteral("A_DESCRIP"),
                                                  QStringLiteral("A_P_VENTA1"), QStringLiteral("A_EXISTEN")};
    // The list is captured by value because the callback outlives this function. value(col) yields
    // an empty string for a column outside the list instead of failing.
    grid->OnObtePropietatsDBCelda = [camps](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                            const QVariantList&) {
        p.CampTaula = camps.value(col);
        p.TitolText = p.CampTaula;
        switch (col) {
        case 0:
            p.Longitud = 10;
            // This column is the key field set below, so it is not open to editing.
            p.Editable = false;
            break;
        case 1:
            p.AmpladaAutomatica = true;
            break;
        case 2:
            p.Tipus = tMoneda;
            p.Longitud = 10;
            break;
        default:
            p.Tipus = tNumeric;
            p.Longitud = 8;
            p.NumericsNegatiusEnVermell = true;
            break;
        }
    };
    grid->SetOpcions(todbGrid_PermetOrdenarColumnes | todbGrid_PermetCanviarTamanyColumnes);
    grid->SetConnection(local ? connexio : empresa);
    grid->SetNomTaula(local ? QStringLiteral("ARTICLES") : QStringLiteral("KDART"));
    grid->SetKeyFieldNames(camps.first());
    grid->SetColCount(4);
    grid->SetFixedCols(1);
    // Activated last, when connection, table, key and columns are already set.
    grid->SetActive(true);

    const QString campCerca = camps.value(1);
    QObject::connect(cerca, &QLineEdit::textChanged, grid, [grid, campCerca](const QString& text) {
        // Blank text removes the filter. Trimming serves only this test; the pattern uses the text
        // as typed, so "caf" becomes "*caf*" and typed spaces are kept.
        if (text.trimmed().isEmpty())
            grid->AplicaFiltre({});
        else
            grid->AplicaFiltre({{campCerca, QStringLiteral("*") + text + QStringLiteral("*"), tobcf_and, tcf_Like}});
    });
    return pagina;
}
