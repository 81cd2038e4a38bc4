// A list exported to a spreadsheet or CSV as its printed page reads: one row of titles, each the
// column's own title (not the report's title above them), every value under its title when a cell
// before it is empty, numbers kept in text items written as numbers, and the group heads, group
// totals and report totals kept under the detail's columns. Each file is read back by Python's own
// readers (openpyxl, xlrd, csv).
#include "Llistats.Motor.Document.h"

#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Four articles of two sections; one has no price 1 yet.
struct Articles {
    LocalConnection lc;
    Articles() {
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE ART (CODI VARCHAR(10), NOM VARCHAR(30), SECCIO INTEGER, "
                                                   "PREU NUMERIC(15,4), IVA NUMERIC(5,2))"))
            .Exec();
        for (const char* f : {"'0012','CAFE',100,1.2,10", "'A1','ENTRECOT',100,18,10", "'1001','AGUA',200,NULL,21",
                              "'B7','VINO',200,4,21"})
            dal::Query(lc.Connection(), QStringLiteral("INSERT INTO ART VALUES (%1)").arg(QString::fromUtf8(f))).Exec();
    }
};

tLLEtiqueta* Etiqueta(tLLBanda* b, const char* text, double left, double width) {
    auto* e = b->Crea<tLLEtiqueta>();
    e->Textos = {QString::fromUtf8(text)};
    e->LeftCm = left;
    e->WidthCm = width;
    return e;
}

tLLFormula* Formula(tLLBanda* b, const char* formula, tLLTipoCampoFormula tipus, double left, double width) {
    auto* f = b->Crea<tLLFormula>();
    f->Formula = QString::fromUtf8(formula);
    f->TipoCampo = tipus;
    f->LeftCm = left;
    f->WidthCm = width;
    f->Longitud = 10;
    if (tipus == tLLtcpNumerico) {
        f->Decimales = 2;
    }
    return f;
}

// The shape of the company's article lists: the report's title across the page above the column
// titles, a head per section, the section's total of prices and the count of articles at the end. No
// item names an export width.
void Llistat(tLLInforme& inf) {
    inf.SQL = QStringLiteral("SELECT CODI, NOM, SECCIO, PREU, IVA FROM ART ORDER BY SECCIO, NOM");
    inf.Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    tLLBanda* cap = inf.AfegeixBanda(tLLTB_CabeceraPagina);
    cap->HeightCm = 2;
    Etiqueta(cap, "Listado de artículos por código: precios", 0, 19)->TopCm = 0.5;
    for (auto [text, left, width] : {std::tuple{"Código", 0.0, 2.6}, std::tuple{"Descripción", 2.8, 6.4},
                                     std::tuple{"P.V. 1", 9.4, 2.2}, std::tuple{"IVA", 11.7, 2.0}})
        Etiqueta(cap, text, left, width)->TopCm = 1.6;
    det->HeightCm = 0.5;
    Formula(det, "CODI", tLLtcpCaracter, 0, 2.6);
    Formula(det, "NOM", tLLtcpCaracter, 2.8, 6.4);
    Formula(det, "PREU", tLLtcpNumerico, 9.4, 2.2);
    // A percentage kept in a text item, as the VAT of an article prints.
    Formula(det, "IVA", tLLtcpCaracter, 11.7, 2.0);
    tLLBanda* capGrup = inf.AfegeixBanda(tLLTB_CabeceraGrupo);
    capGrup->HeightCm = 0.5;
    inf.Grupos->fGetGrupo(0)->FormulaCambio = QStringLiteral("SECCIO");
    Formula(capGrup, "'Sección ' + Trim(Str(SECCIO, 5))", tLLtcpCaracter, 0, 6);
    tLLBanda* peuGrup = inf.AfegeixBanda(tLLTB_PieGrupo);
    peuGrup->HeightCm = 0.5;
    Etiqueta(peuGrup, "Total sección", 0, 3);
    tLLFormula* total = Formula(peuGrup, "PREU", tLLtcpNumerico, 9.4, 2.2);
    total->TipoSuma = tLLTipoSumaFormulaGRUPO;
    total->GrupoSuma = 0;
    tLLBanda* fi = inf.AfegeixBanda(tLLTB_FinalInforme);
    fi->HeightCm = 0.5;
    Etiqueta(fi, "Total artículos", 0, 2.6);
    tLLFormula* compte = Formula(fi, "1", tLLtcpNumerico, 2.8, 2);
    compte->Decimales = 0;
    compte->TipoSuma = tLLTipoSumaFormulaGENERAL;
}

// Runs the list to the destination: into the returned bytes (CSV), or through its document into the
// workbook file named.
QByteArray Executa(tLLInforme& inf, dal::Connection& c, tLLTipusDestiImpressio desti) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(inf.InicialitzaImprimirInforme(&c, tZ72Opcions(), desti, nullptr, nullptr, nullptr, &buf));
    int n = 0;
    while (n < 100 && inf.ImprimirPlanaInforme(n + 1, nullptr, nullptr)) ++n;
    inf.FinalitzaImprimirInforme();
    return buf.data();
}

void ExecutaLlibre(tLLDocument& doc, dal::Connection& c, tLLTipusDestiImpressio desti, const QString& fitxer) {
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), fitxer);
    ASSERT_TRUE(doc.InicialitzaImprimir(&c, o, desti, static_cast<QIODevice*>(nullptr)));
    int pagina = doc.DonaSeguentPlanaaImprimir(), maxim = 100;
    while (!doc.EstaTotImpres() && pagina != -1 && maxim-- > 0) {
        doc.ImprimirPlana(pagina, nullptr, nullptr);
        pagina = doc.DonaSeguentPlanaaImprimir();
    }
    doc.FinalitzaImprimir();
}

QString Python(const QString& codi, const QString& fitxer) {
    return testsupport::RunProgram(testsupport::DebianPython(), {QStringLiteral("-c"), codi, fitxer});
}

}  // namespace

TEST(ExportColumnes, EveryCellStaysUnderItsOwnTitleWithGroupAndTotalRows) {
    Articles a;
    QTemporaryDir dir;
    // The same rows in each format: the titles, a head per section, the articles (codes written as
    // numbers stay text when "0012" would lose its zeros), the section totals and the count.
    const QString files = QStringLiteral(
        "('Código', 'Descripción', 'P.V. 1', 'IVA')\n"
        "('Sección 100', None, None, None)\n"
        "('0012', 'CAFE', 1.2, 10)\n"
        "('A1', 'ENTRECOT', 18, 10)\n"
        "('Total sección', None, 19.2, None)\n"
        "('Sección 200', None, None, None)\n"
        "(1001, 'AGUA', None, 21)\n"
        "('B7', 'VINO', 4, 21)\n"
        "('Total sección', None, 4, None)\n"
        "('Total artículos', 4, None, None)\n");
    const QString llegir = QStringLiteral(
        "import sys\n"
        "def v(x):\n"
        "  if x == '' or x is None: return None\n"
        "  if isinstance(x, float) and x == int(x): return int(x)\n"
        "  return x\n"
        "def fila(r):\n"
        "  r = [v(x) for x in r] + [None] * 4\n"
        "  return tuple(r[:4])\n");
    const struct {
        tLLTipusDestiImpressio desti;
        const char* fitxer;
        const char* lector;
    } casos[] = {
        {tLLTDIExportXLSTitols, "llista.xlsx",
         "import openpyxl\n"
         "s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
         "for r in s.iter_rows(values_only=True): print(fila(r))\n"},
        {tLLTDIExportXLS97Titols, "llista.xls",
         "import xlrd\n"
         "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
         "for i in range(s.nrows): print(fila([c.value for c in s.row(i)]))\n"},
    };
    ASSERT_TRUE(testsupport::HavePythonModule(QStringLiteral("openpyxl")));
    ASSERT_TRUE(testsupport::HavePythonModule(QStringLiteral("xlrd")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fitxer);
        tLLDocument doc;
        tLLInforme* inf = doc.Crea<tLLInforme>();
        Llistat(*inf);
        const QString fitxer = dir.filePath(QString::fromLatin1(c.fitxer));
        ExecutaLlibre(doc, a.lc.Connection(), c.desti, fitxer);
        EXPECT_EQ(Python(llegir + QString::fromUtf8(c.lector), fitxer).toStdString(), files.toStdString());
        EXPECT_TRUE(inf->ErrorsFormules.isEmpty()) << inf->ErrorsFormules.join(u'|').toStdString();
    }
    // CSV: the same rows and columns (no title row); texts quoted, numbers bare, an empty cell an empty
    // field.
    tLLInforme inf;
    Llistat(inf);
    const QString csv = dir.filePath(QStringLiteral("llista.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Executa(inf, a.lc.Connection(), tLLTDIExportCSV));
    }
    EXPECT_EQ(Python(QStringLiteral("import sys\n"
                                    "sys.stdout.write(open(sys.argv[1], encoding='cp850', newline='').read().replace('\\r\\n', '\\n'))\n"),
                     csv)
                  .toStdString(),
              std::string("\"Sección 100\"\n"
                             "\"0012\",\"CAFE\",1.20,10\n"
                             "\"A1\",\"ENTRECOT\",18.00,10\n"
                             "\"Total sección\",,19.20\n"
                             "\"Sección 200\"\n"
                             "1001,\"AGUA\",,21\n"
                             "\"B7\",\"VINO\",4.00,21\n"
                             "\"Total sección\",,4.00\n"
                             "\"Total artículos\",4\n"));
}

// A report whose items name their export widths keeps its own columns: each width is a column, in the
// row's order; an item with nothing for the record still takes its column.
TEST(ExportColumnes, NamedWidthsKeepTheirColumnsAndAnEmptyCellItsPlace) {
    Articles a;
    QTemporaryDir dir;
    tLLDocument doc;
    tLLInforme* inf = doc.Crea<tLLInforme>();
    Llistat(*inf);
    for (tLLFormula* f : inf->FormulesBandes())
        f->AnchuraAlExportar = 10;
    const QString fitxer = dir.filePath(QStringLiteral("amples.xlsx"));
    ExecutaLlibre(doc, a.lc.Connection(), tLLTDIExportXLS, fitxer);
    const QString llegit = Python(QStringLiteral("import openpyxl,sys\n"
                                                 "s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                                 "for r in s.iter_rows(values_only=True):\n"
                                                 "  if r[1] == 'AGUA': print(r)\n"),
                                  fitxer);
    EXPECT_EQ(llegit.toStdString(), "(1001, 'AGUA', None, 21)\n");
}
