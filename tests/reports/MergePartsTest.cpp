// Mail-merge parts: rows of the part's query merged into its rich-text pages on every engine (settings and
// working dates, column values, questions, blanks), the pages' order per row, the preview's question
// markers, designs kept as they were, and the merged pages exported to PDF at their own size.
#include "EmpresaProva.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.FusioRTF.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.EditorRTF.Document.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QTextItem>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Runs an outside program to its end, waiting at most 30 seconds, and answers whatever it wrote,
// standard output first and standard error after it. The exit code goes out through parCodi only
// when the caller passes one.
QString Eina(const QString& programa, const QStringList& args, int* parCodi = nullptr) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(30000);
    if (parCodi != nullptr) *parCodi = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// A rich-text page: texts and merge fields in turn ({text, ""} is plain text, {text, name} a field showing
// text), then parLinies filler lines.
QByteArray PaginaRTF(const QList<std::pair<QString, QString>>& parTrossos, int parLinies = 0,
                     tZ72PaginaRTF parPagina = tZ72PaginaRTF()) {
    tZ72DocumentRTF d;
    d.Pagina = parPagina;
    QTextCursor c(d.Cos());
    // An empty name, which {} gives in the callers' lists, means plain text. Both branches insert
    // at the same cursor, so the pieces end up in the order of the list.
    for (const auto& [text, camp] : parTrossos) {
        if (camp.isEmpty()) c.insertText(text);
        else d.InsereixCamp(c, camp, text);
    }
    // Each filler starts with its line break, so it never joins the text before it and no empty
    // line is left at the end.
    for (int i = 1; i <= parLinies; ++i) c.insertText(QStringLiteral("\nlinea %1").arg(i));
    return d.EscriuRTF();
}

// The document's pages, run in the calling order until all is printed.
void Executa(tLLDocument& doc, int maxim = 200) {
    // An answer of -1 means there is no page to print. maxim caps the run, so a document that
    // never reports itself finished ends the loop after 200 pages instead of hanging the tests.
    int pagina = doc.DonaSeguentPlanaaImprimir();
    while (!doc.EstaTotImpres() && pagina != -1 && maxim-- > 0) {
        doc.ImprimirPlana(pagina, nullptr, nullptr);
        pagina = doc.DonaSeguentPlanaaImprimir();
    }
    doc.FinalitzaImprimir();
}

// Exports the document to a PDF and answers its pages' texts; pdfinfo's report and qpdf's check on the way.
QStringList ExportaPDF(tLLDocument& doc, dal::Connection* parConnexio, const QString& parFitxer, tZ72Opcions o = tZ72Opcions(),
                       QString* parInfo = nullptr) {
    // o is a copy, so the file name and title set here don't reach the caller's options. The name
    // travels as an option, which is why no device is passed below.
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), parFitxer);
    o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QStringLiteral("Cartas"));
    // The cast picks the overload that takes a device; a bare nullptr would fit the one for a
    // printer as well. EXPECT is used rather than ASSERT because ASSERT needs a function returning
    // void.
    EXPECT_TRUE(doc.InicialitzaImprimir(parConnexio, o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)));
    Executa(doc);
    EXPECT_TRUE(doc.ErrorExportacio.isEmpty()) << doc.ErrorExportacio.toStdString();
    int codi = -1;
    const QString check = Eina(QStringLiteral("qpdf"), {QStringLiteral("--check"), parFitxer}, &codi);
    EXPECT_EQ(codi, 0) << check.toStdString();
    if (parInfo != nullptr) *parInfo = Eina(QStringLiteral("pdfinfo"), {parFitxer});
    // pdftotext ends each page with a form feed, so the split leaves one empty piece after the
    // last page: three pages give four entries. That is why the callers take exact counts from
    // pdfinfo and only ask for a minimum here. The ligature U+FB01 is spelt out so that words
    // holding it compare as plain text.
    return Eina(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), parFitxer, QStringLiteral("-")})
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .split(u'\f');
}

// A page that keeps the texts drawn on it, as the preview's recorder does.
class TextsDibuixats : public QPaintDevice {
    // Claims every feature so that QPainter hands the drawing down as it is instead of emulating
    // parts of it; of all that arrives only the texts are kept.
    struct Motor : QPaintEngine {
        QStringList* Textos;
        explicit Motor(QStringList* t) : QPaintEngine(QPaintEngine::AllFeatures), Textos(t) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& ti) override { Textos->append(ti.text()); }
        Type type() const override { return QPaintEngine::User; }
    };
    // Mutable because paintEngine() is const but has to hand out a pointer that isn't. The engine
    // is built before Textos, which is declared further down; that works since it only stores the
    // address and appends later, while painting.
    mutable Motor fMotor{&Textos};

public:
    QStringList Textos;
    QPaintEngine* paintEngine() const override { return &fMotor; }

protected:
    // An A4 sheet at 96 dots per inch: 210 mm / 25.4 * 96 gives 794 and 297 mm gives 1123.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 794;
        case PdmHeight: return 1123;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this metric by the same factor when it reads the ratio, so it comes back as
        // 1.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
};

int Pagines(const QString& parInfo) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(parInfo);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// ---- On every engine ----

using empresaprova::EmpresaProva;

class MergeParts : public EmpresaProva {
protected:
    void SetUp() override {
        EmpresaProva::SetUp();
        // The base may have skipped the test or failed fatally; neither stops this function by
        // itself, so it returns before touching a company that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // The settings date and the working date differ, 14 March and 2 May, so a field that took
        // the wrong one would show. The context's settings are refreshed after the UPDATE, as the
        // date is changed directly in the table.
        Executa(QStringLiteral("UPDATE KDINI SET I_FECHA = :D"), {{"D", QDate(2026, 3, 14)}});
        context.RefrescaValorsTaulaINI();
        context.SetDataUsuari(QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
        const struct {
            int num;
            const char* import;
            const char* nom;
        } factures[] = {{1, "100.25", "O'Brien"}, {2, "0", "Bar Pepe"}, {3, "7.5", ""}};
        // The amount is spliced into the statement as a literal, while number, date and name are
        // bound, so the apostrophe in O'Brien needs no escaping. The invoice number also serves as
        // the day of January.
        for (const auto& f : factures)
            Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_B_IMPO1,F_NOM_CLPR,F_STATUS) "
                                   "VALUES ('C','A',:N,:D,%1,:NOM,2)")
                        .arg(QString::fromLatin1(f.import)),
                    {{"N", f.num}, {"D", QDate(2026, 1, f.num)}, {"NOM", QString::fromUtf8(f.nom)}});
    }

    // One letter per invoice: the settings date, the working date, the customer's name as a question, the
    // amount (a zero as a blank) and a column that may be empty.
    tLLFusionRTF* Carta(tLLDocument& doc) {
        doc.ThreadZ72Ptr = &context;
        auto* f = doc.Crea<tLLFusionRTF>();
        f->Name = QStringLiteral("Carta");
        // F_NOM_CLPR is selected twice: C_NOMBRE feeds the question and VACIO the plain field, so
        // invoice 3, with no name, leaves both empty. [SERIE] takes its value from the run's
        // options.
        f->SQL = QStringLiteral("SELECT F_NUM_FAC, F_NOM_CLPR AS C_NOMBRE, F_B_IMPO1 AS IMPORTE, F_NOM_CLPR AS VACIO FROM KDFAC "
                                "WHERE F_SERIE = [SERIE] ORDER BY F_NUM_FAC");
        f->fCanviar_Zero_per_Blanc_a_Currency = true;
        auto* p = f->Crea<tLLRTF>();
        // A field's name is four characters that aren't evaluated, then the expression; a question
        // mark at its end makes the field a question. The brackets around the last two fields are
        // plain text and make a printed blank visible: [ ].
        p->Texto = PaginaRTF({{QStringLiteral("Fecha "), {}},
                              {QStringLiteral("dd/mm/aa"), QStringLiteral("0010I_FECHA")},
                              {QStringLiteral(" hoy "), {}},
                              {QStringLiteral("dd/mm/aa"), QStringLiteral("0010FECHPROG")},
                              {QStringLiteral("\nCliente "), {}},
                              {QStringLiteral("nombre"), QStringLiteral("0012C_NOMBRE?")},
                              {QStringLiteral("\nImporte ["), {}},
                              {QStringLiteral("importe"), QStringLiteral("0008IMPORTE")},
                              {QStringLiteral("] vacio ["), {}},
                              {QStringLiteral("v"), QStringLiteral("0008VACIO")},
                              {QStringLiteral("]"), {}}});
        return f;
    }
    tZ72Opcions Opcions() {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("SERIE"), QStringLiteral("A"));
        return o;
    }
};

TEST_P(MergeParts, RowsAreMergedIntoOneLetterEachAndExportedToPdf) {
    QTemporaryDir dir;
    tLLDocument doc;
    Carta(doc);
    QString info;
    const QString fitxer = dir.filePath(QStringLiteral("cartas.pdf"));
    const QStringList pagines = ExportaPDF(doc, &Empresa(), fitxer, Opcions(), &info);
    EXPECT_EQ(Pagines(info), 3) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595.2 x 841.8 pts")) || info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString();
    ASSERT_GE(pagines.size(), 3);
    // The -layout switch pads the text with spaces and keeps the line breaks; simplified() reduces
    // each run of them to one space, so the expected texts can be written on one line.
    const auto netes = [](QString t) { return t.simplified(); };
    EXPECT_TRUE(netes(pagines[0]).contains(QStringLiteral("Fecha 14/03/26 hoy 02/05/26"))) << pagines[0].toStdString();
    EXPECT_TRUE(netes(pagines[0]).contains(QStringLiteral("Cliente O'Brien"))) << pagines[0].toStdString();
    EXPECT_TRUE(netes(pagines[0]).contains(QStringLiteral("Importe [100,25]"))) << pagines[0].toStdString();
    // A zero amount and an empty column print one blank each.
    EXPECT_TRUE(netes(pagines[1]).contains(QStringLiteral("Importe [ ] vacio [Bar Pepe]"))) << pagines[1].toStdString();
    EXPECT_TRUE(netes(pagines[2]).contains(QStringLiteral("Importe [7,5] vacio [ ]"))) << pagines[2].toStdString();
    // A copy per engine stays in the temporary folder after dir is deleted. QFile::copy doesn't
    // overwrite, so the previous run's copy is removed first.
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/quorva-report-pages"));
    QFile::remove(QDir::tempPath() + QStringLiteral("/quorva-report-pages/cartas-%1.pdf").arg(int(GetParam())));
    QFile::copy(fitxer, QDir::tempPath() + QStringLiteral("/quorva-report-pages/cartas-%1.pdf").arg(int(GetParam())));
}

TEST_P(MergeParts, ThePreviewMarksTheQuestionsAndTheAnswersGoToThePrintedCopies) {
    tLLDocument doc;
    tLLFusionRTF* f = Carta(doc);
    tLLRTF* p = f->RTF(0);
    ASSERT_TRUE(doc.InicialitzaImprimir(&Empresa(), Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr)));
    // Each page recorded as drawn: the marker of its question is among its texts.
    QList<QStringList> planes;
    for (int n = 1; n <= 3; ++n) {
        TextsDibuixats imatge;
        {
            // The painter has to end before the texts are collected and the device goes out of
            // scope, hence the inner block.
            QPainter pintor(&imatge);
            doc.ImprimirPlana(n, &pintor, nullptr);
        }
        planes << imatge.Textos;
    }
    EXPECT_TRUE(doc.EstaTotImpres());
    doc.FinalitzaImprimir();
    // One individual question per row, each marked with its place in the list, the part and the page.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(planes[n].join(u'|').contains(QStringLiteral("XIDENTIFXQUADMELOXPREGX%1#0#0#I").arg(n))) << n << planes[n].join(u'|').toStdString();
    ASSERT_EQ(p->LlistaEditPreguntesINDIVIDUALS.size(), 3);
    EXPECT_EQ(p->LlistaEditPreguntesINDIVIDUALS[1].PREGF_IdFormula, QStringLiteral("1"));
    EXPECT_EQ(p->LlistaEditPreguntesINDIVIDUALS[1].Valor, QStringLiteral("Bar Pepe"));

    // The user answers; the answers travel through the options to the PDF.
    p->LlistaEditPreguntesINDIVIDUALS[0].Valor = QStringLiteral("Sr. O'Brien");
    // Only rows 0 and 2 are answered; row 1 keeps Bar Pepe, which shows that an untouched question
    // prints its merged value.
    p->LlistaEditPreguntesINDIVIDUALS[2].Valor = QStringLiteral("Sin nombre");
    tZ72Opcions o = Opcions();
    QList<PreguntesList> individuals, globals;
    doc.AfegeixPreguntes_a_Opcions(o, individuals, globals);
    ASSERT_EQ(individuals.size(), 3);
    EXPECT_EQ(individuals[2].NumInforme_o_FusioRTF, 0);
    // With the list emptied, what is in it after the next call can only have come from the
    // options.
    p->LlistaEditPreguntesINDIVIDUALS.clear();
    doc.ObtePreguntes_de_Opcions(o);
    ASSERT_EQ(p->LlistaEditPreguntesINDIVIDUALS.size(), 3);
    QTemporaryDir dir;
    const QStringList pagines = ExportaPDF(doc, &Empresa(), dir.filePath(QStringLiteral("respostes.pdf")), o);
    ASSERT_GE(pagines.size(), 3);
    EXPECT_TRUE(pagines[0].simplified().contains(QStringLiteral("Cliente Sr. O'Brien"))) << pagines[0].toStdString();
    EXPECT_TRUE(pagines[1].simplified().contains(QStringLiteral("Cliente Bar Pepe"))) << pagines[1].toStdString();
    EXPECT_TRUE(pagines[2].simplified().contains(QStringLiteral("Cliente Sin nombre"))) << pagines[2].toStdString();
}

TEST_P(MergeParts, WithoutMergeTheFieldsKeepTheDesignAndTheWrittenRtfReadsBack) {
    tLLDocument doc;
    Carta(doc);
    tZ72Opcions o = Opcions();
    o.fPosaValorOpcio(QStringLiteral("{RTF_NoCalMerge}"), QStringLiteral("S"));
    QTemporaryDir dir;
    const QStringList pagines = ExportaPDF(doc, &Empresa(), dir.filePath(QStringLiteral("disseny.pdf")), o);
    ASSERT_GE(pagines.size(), 3);
    EXPECT_TRUE(pagines[0].simplified().contains(QStringLiteral("Fecha dd/mm/aa hoy dd/mm/aa Cliente nombre"))) << pagines[0].toStdString();
    // The merged copy written as RTF, read by another program.
    tLLDocument doc2;
    tLLFusionRTF* f = Carta(doc2);
    f->SQL += QStringLiteral(" ");
    // The condition goes in before ORDER BY to stay part of the WHERE, and leaves one row, so the
    // merged copy read below is that of invoice 1.
    f->SQL.replace(QStringLiteral("ORDER BY"), QStringLiteral("AND F_NUM_FAC = 1 ORDER BY"));
    ASSERT_TRUE(f->InicialitzaImprimirFusionRTF(&Empresa(), Opcions(), nullptr, nullptr, nullptr, tLLTDIExportTXT));
    EXPECT_FALSE(f->ImprimirPlanaFusionRTF(1, nullptr));  // one row, one page, nothing drawn on a text export
    const QString rtf = dir.filePath(QStringLiteral("carta.rtf"));
    QFile fr(rtf);
    ASSERT_TRUE(fr.open(QIODevice::WriteOnly));
    // RTFAmbMergeFet holds the page with the row's values in place of the fields' texts. It is
    // written out before the part is finished, while the run that made it is still open.
    fr.write(f->RTF(0)->RTFAmbMergeFet->EscriuRTF());
    fr.close();
    const QString text = Eina(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf}).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Fecha 14/03/26 hoy 02/05/26"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Importe [100,25]"))) << text.toStdString();
    f->FinalitzaImprimirFusionRTF();
}

TEST_P(MergeParts, ASqlThatIsNotASelectOrFailsGivesNoLetter) {
    for (const char* sql : {"DELETE FROM KDFAC", "SELECT NADA FROM NINGUNA", "SELECT F_NUM_FAC FROM KDFAC WHERE F_SERIE = 'Z'"}) {
        tLLDocument doc;
        Carta(doc)->SQL = QString::fromLatin1(sql);
        // Starting still succeeds; the lack of letters shows only when a page is asked for, which
        // answers false, leaves the page number at 0 and marks the document as finished.
        ASSERT_TRUE(doc.InicialitzaImprimir(&Empresa(), Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr)));
        QImage img(100, 100, QImage::Format_RGB32);
        QPainter pintor(&img);
        EXPECT_FALSE(doc.ImprimirPlana(1, &pintor, nullptr)) << sql;
        EXPECT_EQ(doc.NumPlanaDocument(), 0) << sql;
        EXPECT_TRUE(doc.EstaTotImpres()) << sql;
        doc.FinalitzaImprimir();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDFAC")).toInt(), 3);
}

// Gives the suite its engines; TEST_P bodies run only for the parameters a suite is instantiated
// with.
EMPRESA_PROVA_MOTORS(MergeParts);

// ---- Pages and their order ----

// Two rows on a local connection; the first page runs to three pages, the second holds one.
struct DuesFiles {
    // Declared before the document so that it is destroyed after it: the connection outlives
    // whatever the document holds of it.
    LocalConnection lc;
    tLLDocument doc;
    tLLFusionRTF* f = nullptr;
    DuesFiles() {
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE T (N INTEGER, NOM VARCHAR(20))")).Exec();
        dal::Query(lc.Connection(), QStringLiteral("INSERT INTO T VALUES (1, 'uno')")).Exec();
        dal::Query(lc.Connection(), QStringLiteral("INSERT INTO T VALUES (2, 'dos')")).Exec();
        f = doc.Crea<tLLFusionRTF>();
        f->SQL = QStringLiteral("SELECT N, NOM FROM T ORDER BY N");
        auto* a = f->Crea<tLLRTF>();
        a->Texto = PaginaRTF({{QStringLiteral("Primera "), {}}, {QStringLiteral("x"), QStringLiteral("0010NOM")}}, 130);
        auto* b = f->Crea<tLLRTF>();
        tZ72PaginaRTF apaisada;
        std::swap(apaisada.Amplada, apaisada.Alcada);
        apaisada.Apaisada = true;
        b->Texto = PaginaRTF({{QStringLiteral("Segunda "), {}}, {QStringLiteral("x"), QStringLiteral("0010NOM")}}, 0, apaisada);
    }
};

TEST(MergePages, EachRowGivesTheThreePagesOfTheFirstAndThenTheSecondAtItsOwnSize) {
    struct Cas {
        const char* condicio;
        QStringList esperades;  // the first words of each page
    };
    // Without a condition each row gives 3 + 1 pages, 8 in all. N = 2 drops the second page for
    // the row where N is 1, leaving 7. N = ( can't be compiled, and the page then prints as if it
    // had no condition.
    const Cas casos[] = {
        {"", {"Primera uno", "linea", "linea", "Segunda uno", "Primera dos", "linea", "linea", "Segunda dos"}},
        {"N = 2", {"Primera uno", "linea", "linea", "Primera dos", "linea", "linea", "Segunda dos"}},
        {"N = (", {"Primera uno", "linea", "linea", "Segunda uno", "Primera dos", "linea", "linea", "Segunda dos"}},
    };
    for (const Cas& c : casos) {
        DuesFiles d;
        d.f->RTF(1)->FormulaCondicionImpresion = QString::fromLatin1(c.condicio);
        QTemporaryDir dir;
        QString info;
        const QString fitxer = dir.filePath(QStringLiteral("planes.pdf"));
        const QStringList pagines = ExportaPDF(d.doc, &d.lc.Connection(), fitxer, tZ72Opcions(), &info);
        ASSERT_EQ(Pagines(info), c.esperades.size()) << c.condicio << info.toStdString();
        for (int i = 0; i < c.esperades.size(); ++i)
            EXPECT_TRUE(pagines[i].simplified().startsWith(c.esperades[i])) << c.condicio << " " << i << pagines[i].toStdString();
        // The landscape page comes out landscape.
        const QString ultima = Eina(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(c.esperades.size()), QStringLiteral("-l"),
                                                                QString::number(c.esperades.size()), fitxer});
        // Every case ends with Segunda dos, so the last page has to be the landscape one: 842
        // points wide, where upright A4 would give 595.
        EXPECT_TRUE(ultima.contains(QRegularExpression(QStringLiteral("size:\\s+842"))) ) << ultima.toStdString();
    }
}

TEST(MergePages, APartWithoutSqlPrintsItsPagesOnceAndGoingBackStartsOver) {
    DuesFiles d;
    // With no query there are no rows to repeat the pages for: the first gives three and the
    // second one, four in all.
    d.f->SQL.clear();
    ASSERT_TRUE(d.doc.InicialitzaImprimir(&d.lc.Connection(), tZ72Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr)));
    QImage img(794, 1123, QImage::Format_RGB32);
    auto plana = [&](int n) {
        img.fill(Qt::white);
        QPainter p(&img);
        return d.doc.ImprimirPlana(n, &p, nullptr);
    };
    EXPECT_TRUE(plana(1));
    EXPECT_TRUE(plana(2));
    EXPECT_TRUE(plana(3));
    EXPECT_FALSE(plana(4));  // the last page: nothing follows
    EXPECT_TRUE(d.doc.EstaTotImpres());
    EXPECT_EQ(d.doc.NumPlanaDocument(), 4);
    // Going back runs the part again from its start.
    EXPECT_TRUE(plana(1));
    EXPECT_EQ(d.doc.NumPlanaDocument(), 1);
    EXPECT_TRUE(plana(2));
    EXPECT_EQ(d.doc.NumPlanaDocument(), 2);
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/quorva-report-pages"));
    img.save(QDir::tempPath() + QStringLiteral("/quorva-report-pages/carta-pagina2.png"));
    // Something was painted (a line of text in the page's body).
    bool tinta = false;
    for (int y = 0; y < img.height() && !tinta; ++y)
        for (int x = 0; x < img.width() && !tinta; ++x) tinta = img.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(tinta);
    d.doc.FinalitzaImprimir();
}

TEST(MergePages, ATextThatIsNotRtfIsRefusedNamingThePart) {
    DuesFiles d;
    d.f->Name = QStringLiteral("Circular");
    d.f->RTF(0)->Titulo = QStringLiteral("Portada");
    d.f->RTF(0)->Texto = "esto no es RTF";
    QString error;
    EXPECT_FALSE(ValidaTextoRTF(d.f->RTF(0)->Texto, &error));
    // Both calls are inside the block, as the refusal may come when the run starts or when its
    // first page is printed. ADD_FAILURE is reached only if neither throws.
    try {
        d.doc.InicialitzaImprimir(&d.lc.Connection(), tZ72Opcions(), tLLTDIPreview, static_cast<tLLImpressora*>(nullptr));
        QImage img(10, 10, QImage::Format_RGB32);
        QPainter p(&img);
        d.doc.ImprimirPlana(1, &p, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.contains(QStringLiteral("Portada")) && m.contains(QStringLiteral("Circular"))) << m.toStdString();
    }
    // The stored text is left as it was.
    EXPECT_EQ(d.f->RTF(0)->Texto, QByteArray("esto no es RTF"));
}

TEST(MergePages, MergeFieldsLeaveOtherCompiledFormulasWhereTheyWere) {
    DuesFiles d;
    d.f->fCanviar_Zero_per_Blanc_a_Currency = true;
    d.f->IniciaExpressionsAvaluador();
    const int abans = d.f->Avaluador->Compila(QStringLiteral("1 + 2"));
    // In order: 2 * 3 is 6; 2 - 2 is 0 and so a blank; the question mark is dropped and 'a' + 'b'
    // gives ab; an expression that can't be compiled gives a blank; so does one that is empty.
    const struct {
        const char* camp;
        const char* esperat;
    } casos[] = {{"0004 2 * 3 ", "6"}, {"0004 2 - 2", " "}, {"0004 'a' + 'b'?", "ab"}, {"0004 (", " "}, {"0004", " "}};
    for (const auto& c : casos) EXPECT_EQ(d.f->RTFMailMergeGetText2(QString::fromLatin1(c.camp), QString()), QString::fromLatin1(c.esperat)) << c.camp;
    // Compiling the same formula again gives the index it had, so the fields neither moved nor
    // dropped it.
    EXPECT_EQ(d.f->Avaluador->Compila(QStringLiteral("1 + 2")), abans);
    d.f->Avaluador->Avalua(abans);
    EXPECT_EQ(d.f->Avaluador->Resultat(abans).toInt(), 3);
    // Names kept out of the merge are never evaluated.
    d.f->fCampsNoCalFerMerge = {QStringLiteral("SECRETO")};
    EXPECT_EQ(d.f->RTFMailMergeGetText2(QStringLiteral("0004SECRETO"), QString()), QStringLiteral(" "));
    // With merging off the field's shown text comes back as it is, not the 6 that 2 * 3 would
    // give. The zero rule still applies to that text, so a lone 0 between spaces becomes one
    // blank.
    d.f->fNoFerMaiMerge = true;
    EXPECT_EQ(d.f->RTFMailMergeGetText2(QStringLiteral("00042 * 3"), QStringLiteral("tal cual")), QStringLiteral("tal cual"));
    EXPECT_EQ(d.f->RTFMailMergeGetText2(QStringLiteral("00042 * 3"), QStringLiteral(" 0 ")), QStringLiteral(" "));
}

}  // namespace

// Fields of the header and footer merge like the body's; with "{RTF_SoloMergeCabecera}" only the header
// takes the row's values, the body and the footer stay as designed.
TEST(MergePages, HeadersAndFootersMergeAndOnlyTheHeaderWhenAsked) {
    // Each case gives the option set and the text expected in each of the three places: uno where
    // the row's value was merged, x where the design's text stayed.
    struct Cas {
        const char* opcio;  // "" none
        const char *capcalera, *cos, *peu;
    };
    const Cas casos[] = {
        {"", "Cabecera uno", "Cuerpo uno", "Pie uno"},
        {"{RTF_SoloMergeCabecera}", "Cabecera uno", "Cuerpo x", "Pie x"},
        {"{RTF_NoCalMerge}", "Cabecera x", "Cuerpo x", "Pie x"},
    };
    const QByteArray pagina =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Tahoma;}}"
        "{\\header \\pard Cabecera {\\field{\\*\\fldinst MERGEFIELD \"0010NOM\"}{\\fldrslt x}}\\par}"
        "{\\footer \\pard Pie {\\field{\\*\\fldinst MERGEFIELD \"0010NOM\"}{\\fldrslt x}}\\par}"
        "\\pard Cuerpo {\\field{\\*\\fldinst MERGEFIELD \"0010NOM\"}{\\fldrslt x}}\\par}";
    for (const Cas& c : casos) {
        // As in DuesFiles, the connection comes first to outlive the document. Both are new for
        // each case, so table T can be created again.
        struct {
            LocalConnection lc;
            tLLDocument doc;
        } d;
        dal::Query(d.lc.Connection(), QStringLiteral("CREATE TABLE T (N INTEGER, NOM VARCHAR(20))")).Exec();
        dal::Query(d.lc.Connection(), QStringLiteral("INSERT INTO T VALUES (1, 'uno')")).Exec();
        tLLFusionRTF* f = d.doc.Crea<tLLFusionRTF>();
        f->SQL = QStringLiteral("SELECT N, NOM FROM T ORDER BY N");
        f->Crea<tLLRTF>()->Texto = pagina;
        tZ72Opcions o;
        if (*c.opcio) o.fPosaValorOpcio(QString::fromLatin1(c.opcio), QStringLiteral("S"));
        ASSERT_TRUE(d.doc.InicialitzaImprimir(&d.lc.Connection(), o, tLLTDIPreview, static_cast<tLLImpressora*>(nullptr))) << c.opcio;
        QImage img(794, 1123, QImage::Format_RGB32);
        {
            // The merged copy is made by printing the page, so the page has to be painted before r
            // is read; what lands on img isn't checked.
            QPainter p(&img);
            d.doc.ImprimirPlana(1, &p, nullptr);
        }
        tLLRTF* r = f->RTF(0);
        ASSERT_TRUE(r->RTFAmbMergeFet) << c.opcio;
        const tZ72DocumentRTF& m = *r->RTFAmbMergeFet;
        EXPECT_EQ(m.Capcalera(trpTotes)->toPlainText().simplified(), QString::fromLatin1(c.capcalera)) << c.opcio;
        EXPECT_EQ(m.Cos()->toPlainText().simplified(), QString::fromLatin1(c.cos)) << c.opcio;
        EXPECT_EQ(m.Peu(trpTotes)->toPlainText().simplified(), QString::fromLatin1(c.peu)) << c.opcio;
        d.doc.FinalitzaImprimir();
    }
}
