// The registers list printed to PDF and read back with pdftotext, on a company of each engine.
#include "EmpresaProva.h"
#include "KD.Llistes.Registres.KDRGCL.h"
#include "KD.Llistes.Registres.KDRGCLF.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QWidget>

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

// Fills a fresh test company with customers and registers, prints the registers list to PDF and
// looks for register codes in the text that pdftotext extracts. One test drives the document of
// tKDRGCL_B page by page; the other goes through the form of TKDRGCLF and ExecutaDocument, as a
// table of cases. Both rely on the same three registers: one active and one cancelled for customer
// 1, and one active for customer 2. The fixture must have installed the report archive before
// either prints, and pdftotext must be on the path, or the text stays empty and the positive
// checks fail.
class LlistaRegistres : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A fatal assertion or a skip in the base SetUp only returns from that function, so it is
        // checked here before anything is written to the company.
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        // The installation's report archive, as the program writes it at start.
        ASSERT_TRUE(InstallaArxiuMasters());
    }
    // A null baixa stores no cancellation date, which makes the register active. The customer
    // should be inserted first with Client.
    void Registre(const char* r, int client, QVariant baixa)
    {
        Executa("INSERT INTO KDREG (G_REGISTRO, G_NUM_CLI, G_F_COMPRA, G_F_ALTA, G_F_BAJA, G_C_BAJA) "
                "VALUES (:r, :c, :f, :f, :b, '')",
                {{"r", U(r)}, {"c", client}, {"f", QDate(2026, 2, 3)}, {"b", baixa}});
    }
    void Client(int numero)
    {
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:n, :e)", {{"n", numero}, {"e", QStringLiteral("Cliente %1").arg(numero)}});
    }
};

TEST_P(LlistaRegistres, TheRegistersListPrintsTheCustomersRegistersToPdf)
{
    Client(1);
    Client(2);
    const auto registre = [&](const char* r, int client, QVariant baixa) {
        Executa("INSERT INTO KDREG (G_REGISTRO, G_NUM_CLI, G_F_COMPRA, G_F_ALTA, G_F_BAJA, G_C_BAJA) "
                "VALUES (:r, :c, :f, :f, :b, '')",
                {{"r", U(r)}, {"c", client}, {"f", QDate(2026, 2, 3)}, {"b", baixa}});
    };
    registre("REG-ACTIVO", 1, QVariant());
    registre("REG-BAJA", 1, QDate(2026, 5, 6));
    registre("REG-OTRO", 2, QVariant());
    // Returns the printed text, not the file: the temporary directory and its PDF go when the
    // lambda ends. The answers go into CreaDocument, while o carries just the output path.
    const auto imprimeix = [&](const tZ72Opcions& respostes) {
        QTemporaryDir dir;
        auto doc = tKDRGCL_B::CreaDocument(&context, respostes);
        tZ72Opcions o;
        const QString pdf = dir.filePath(U("registros.pdf"));
        o.fPosaValorOpcio(U("{NombreFicheroExportacion}"), pdf);
        // The cast gives the null pointer a device type for overload resolution; the output goes
        // to the path set in o. The text returned on failure holds no "REG-", so checks for an
        // expected register fail.
        if (!doc->InicialitzaImprimir(&Empresa(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
            return QStringLiteral("<no imprimido>");
        // The page is requested before EstaTotImpres is tested, so a number obtained once
        // everything is printed is not printed again; -1 also ends the loop.
        for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir())
            doc->ImprimirPlana(p, nullptr, nullptr);
        // The document is finished before pdftotext opens the file, since a PDF is completed by
        // its closing part.
        doc->FinalitzaImprimir();
        QProcess pr;
        // The final "-" sends the text to standard output, where it is read below.
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        return QString::fromUtf8(pr.readAllStandardOutput());
    };
    // From the customer window, cancelled registers left out.
    tZ72Opcions constants;
    constants.fPosaValorOpcio(U("CridatDesdeManteniment"), U("S"));
    constants.fPosaValorOpcio(U("Numero_Cliente"), U("1"));
    constants.fPosaValorOpcio(U("Descripcion"), U("Cliente 1"));
    const QList<tKDPreguntaLlista> preguntes = tKDRGCL_B::DefineixPreguntes(&context, constants);
    // The customer window adds a fourth question, at index 3: a constant holding customer 1.
    // Without these constants there are three.
    ASSERT_EQ(preguntes.size(), 4);
    EXPECT_EQ(preguntes[3].Tipus, tKDPreguntaLlista::Constant);
    EXPECT_EQ(preguntes[3].Valor.toInt(), 1);
    tZ72Opcions respostes = tKDRGCL_B::RespostesPerDefecte(&context, constants);
    QString text = imprimeix(respostes);
    EXPECT_TRUE(text.contains("REG-ACTIVO")) << text.toStdString();
    EXPECT_TRUE(text.contains("REG-BAJA"));
    EXPECT_FALSE(text.contains("REG-OTRO"));
    // Only this answer changes between the two runs, so the disappearance of REG-BAJA comes from
    // it alone.
    respostes.fPosaValorOpcio(U("Bajas"), U("N"));
    text = imprimeix(respostes);
    EXPECT_TRUE(text.contains("REG-ACTIVO")) << text.toStdString();
    EXPECT_FALSE(text.contains("REG-BAJA"));

    // Opened alone: the customer is asked; empty means every customer.
    EXPECT_EQ(tKDRGCL_B::DefineixPreguntes(&context, tZ72Opcions()).size(), 3);
    tZ72Opcions tots = tKDRGCL_B::RespostesPerDefecte(&context, tZ72Opcions());
    tots.fPosaValorOpcio(U("Cliente"), QString());
    text = imprimeix(tots);
    EXPECT_TRUE(text.contains("REG-OTRO")) << text.toStdString();
    EXPECT_TRUE(text.contains("REG-BAJA"));
    // A customer answer that is no number never reaches the statement: nothing is printed.
    tots.fPosaValorOpcio(U("Cliente"), U("1) OR (1=1"));
    text = imprimeix(tots);
    // All three codes share the prefix "REG-", so one check covers every register.
    EXPECT_FALSE(text.contains("REG-")) << text.toStdString();
}

// The list as the customer window runs it: the report definition's questions on a panel, their
// answers as the dialog gives them, and the run by class to a PDF file.
TEST_P(LlistaRegistres, TheReportDefinitionPrintsTheRegistersToPdf)
{
    Client(1);
    Client(2);
    Registre("REG-ACTIVO", 1, QVariant());
    Registre("REG-BAJA", 1, QDate(2026, 5, 6));
    Registre("REG-OTRO", 2, QVariant());
    struct Cas {
        const char* Client;  // empty: opened without a customer
        const char* Baixes;  // the check box's answer; empty: its default
        QStringList Surten, NoSurten;
    };
    // In the second case "N" drops REG-BAJA for its cancellation date, while REG-OTRO is absent
    // because it belongs to customer 2. The last case has no customer and keeps all three.
    const Cas casos[] = {
        {"1", "", {"REG-ACTIVO", "REG-BAJA", "Cliente 1"}, {"REG-OTRO"}},
        {"1", "N", {"REG-ACTIVO"}, {"REG-BAJA", "REG-OTRO"}},
        {"2", "", {"REG-OTRO", "Cliente 2"}, {"REG-ACTIVO"}},
        {"", "", {"REG-ACTIVO", "REG-BAJA", "REG-OTRO"}, {}},
    };
    // Shared by all the cases; the counter n keeps their files apart, from registros1.pdf to
    // registros4.pdf.
    QTemporaryDir dir;
    int n = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.Client) + "/" + c.Baixes);
        tZ72Opcions constants;
        // Tests the first character, so the table uses "" and not a null pointer for no customer.
        if (*c.Client) {
            constants.fPosaValorOpcio(U("CridatDesdeManteniment"), U("S"));
            constants.fPosaValorOpcio(U("Numero_Cliente"), U(c.Client));
            constants.fPosaValorOpcio(U("Descripcion"), U("Cliente %1").arg(U(c.Client)));
        }
        TKDRGCLF def;
        QWidget panell;
        panell.resize(500, 300);
        // The panel is never shown. It must be built before ConstrueixOpcionsDialeg, which takes
        // the answers from it, and both steps get the same constants.
        def.ConstrueixFormulari(&panell, constants);
        tZ72Opcions opcions = def.ConstrueixOpcionsDialeg(&panell, def.CarregaDefinicioPreguntes(constants));
        EXPECT_EQ(opcions.fBuscaValorOpcio(U("NombreDocumento")).toString(), U("KDRGCL01"));
        EXPECT_EQ(opcions.fBuscaValorOpcio(U("Bajas")).toString(), U("S"));
        if (*c.Client) {
            EXPECT_EQ(opcions.fBuscaValorOpcio(U("Cliente")).toInt(), U(c.Client).toInt());
        }
        // Replaced only after the default "S" has been checked above, as if the user had changed
        // the box.
        if (*c.Baixes)
            opcions.fPosaValorOpcio(U("Bajas"), U(c.Baixes));
        opcions.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        const QString pdf = dir.filePath(U("registros%1.pdf").arg(++n));
        QFile f(pdf);
        // A failure here ends the whole test, not just this case.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<TKDRGCLF>(), desti, opcions, nullptr, &f);
        // Closing flushes what QFile still buffers, so pdftotext reads the whole PDF.
        f.close();
        QProcess pr;
        pr.start(U("pdftotext"), {U("-layout"), pdf, U("-")});
        pr.waitForFinished(30000);
        const QString text = QString::fromUtf8(pr.readAllStandardOutput());
        // The title is expected in every case, so an empty text cannot pass on the strength of the
        // absent codes alone.
        EXPECT_TRUE(text.contains(U("Registros de clientes"))) << text.toStdString();
        for (const QString& t : c.Surten)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        for (const QString& t : c.NoSurten)
            EXPECT_FALSE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    }
}

// A document that is not a report passes unchanged.
TEST(LlistaRegistresPrevi, OtherDocumentsPassUnchanged)
{
    tLLDocument doc;
    tZ72Opcions r;
    // The answer is not a number, yet Previ still returns true because doc is a plain document.
    r.fPosaValorOpcio(U("Cliente"), U("x"));
    EXPECT_TRUE(tKDRGCL_B::Previ(doc, r));
}

}  // namespace

// Instantiates the TEST_P cases, which otherwise would not run. LlistaRegistresPrevi is a plain
// TEST without a company, under its own suite name because GoogleTest does not let one suite mix
// fixture classes.
EMPRESA_PROVA_MOTORS(LlistaRegistres);
