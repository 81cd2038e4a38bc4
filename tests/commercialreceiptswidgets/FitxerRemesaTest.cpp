// The remittance file dialog on a company of each engine: its answers kept per user and bank and
// read back without expanding entities, how a change of one answer sets the others, and a file
// name that is a path refused.
#include "EmpresaProva.h"
#include "KD.Informes.Cobraments.KDCBGR.h"
#include "KD.Informes.Cobraments.KDCBGR_B.h"
#include "RespostesMissatges.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

// Fixture shared by the three tests below. It adds a fixed working date to the base company and
// supplies one complete set of dialog answers, so each test varies only the answer it is about.
class FitxerRemesa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before the company's context is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        context.RefrescaValorsTaulaINI();
        // The date is pinned so that answers defaulting to today can be compared with a constant;
        // ChangingAnAnswerSetsTheOthers builds its expected text from the same 10 March 2026.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    }
    // Only the remittance number varies, because its bank part decides where the answers are
    // stored: 0105 goes under bank 01.
    static tZ72Opcions Respostes(const QString& remesa)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("Numero_Remesa"), remesa);
        o.fPosaValorOpcio(QStringLiteral("Descripcion_Banco"), QStringLiteral("Caixa & Co"));
        o.fPosaValorOpcio(QStringLiteral("IBAN_Banco"), QStringLiteral("ES9121000418450200051332"));
        o.fPosaValorOpcio(QStringLiteral("BIC_Banco"), QStringLiteral("CAIXESBBXXX"));
        o.fPosaValorOpcio(QStringLiteral("Sufijo_Cliente"), QStringLiteral("001"));
        o.fPosaValorOpcio(QStringLiteral("Agrupar_Recibos"), QStringLiteral("S"));
        o.fPosaValorOpcio(QStringLiteral("Norma_Cargos"), 3);
        o.fPosaValorOpcio(QStringLiteral("Norma_Abonos"), -1);
        o.fPosaValorOpcio(QStringLiteral("Fecha_Abono"), QStringLiteral("20/03/26"));
        o.fPosaValorOpcio(QStringLiteral("Nombre_Archivo"), QStringLiteral("REMESA1"));
        o.fPosaValorOpcio(QStringLiteral("Carpeta_Destino"), QStringLiteral("/tmp/remesas/"));
        return o;
    }
};

TEST_P(FitxerRemesa, AnswersAreKeptPerBankAndReadWithoutEntities)
{
    // The identifier ends in a two-digit bank: 0105 gives 01, and a lone 7 is padded to 07.
    EXPECT_EQ(IdentificadorRespostesRemesa(QStringLiteral("0105")), QStringLiteral("IDDLG_KDCBGR01"));
    EXPECT_EQ(IdentificadorRespostesRemesa(QStringLiteral("7")), QStringLiteral("IDDLG_KDCBGR07"));
    GravaRespostesRemesa(Respostes(QStringLiteral("0105")));
    // Another code of the same bank reads them; another bank has none.
    const tZ72Opcions r = CarregaRespostesRemesa(QStringLiteral("0199"));
    EXPECT_EQ(r.fBuscaValorOpcio(QStringLiteral("Descripcion_Banco")).toString(), QStringLiteral("Caixa & Co"));
    EXPECT_EQ(r.fBuscaValorOpcio(QStringLiteral("Norma_Cargos")).toString(), QStringLiteral("3"));
    EXPECT_EQ(r.fBuscaValorOpcio(QStringLiteral("Carpeta_Destino")).toString(), QStringLiteral("/tmp/remesas/"));
    EXPECT_EQ(CarregaRespostesRemesa(QStringLiteral("0205")).Count(), 0);

    // A stored document that declares entities is never expanded: it reads as nothing.
    QByteArray hostil = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                        "<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\"><!ENTITY y \"ES00\">]>\n"
                        "<d><edit><name>IBAN_Banco</name><text>&y;&x;</text></edit></d>";
    // QBuffer works on the caller's byte array without copying it, so the array must outlive the
    // buffer.
    QBuffer b(&hostil);
    b.open(QIODevice::ReadOnly);
    // Stored under the identifier that 0201 resolves to, so the load below finds this document. It
    // must come after the check that bank 02 has no answers.
    GravaConfiguracioStream(4, QStringLiteral("IDDLG_KDCBGR02"), GLOB().LUsuari(), nullptr, b);
    EXPECT_EQ(CarregaRespostesRemesa(QStringLiteral("0201")).Count(), 0);
}

TEST_P(FitxerRemesa, ChangingAnAnswerSetsTheOthers)
{
    // Saved under bank 01 so that the 0107 cases below, another remittance of that bank, have
    // answers to bring back.
    GravaRespostesRemesa(Respostes(QStringLiteral("0105")));
    TKDCBGRF def;
    const QString avui = FormataDataCurta(QDate(2026, 3, 10));
    struct Cas {
        const char* pregunta;
        QVariant valor;
        const char* canviada;
        QVariant esperat;
    };
    // Each row changes one answer and names one other that must follow. Charge norms 0 and 1 set
    // the date to today, while 2 and 3 blank it. An empty expected value still requires the change
    // to be reported, since its presence is asserted before its value. The stored S for grouping
    // comes back as true.
    const Cas casos[] = {
        {"Norma_Cargos", 0, "Fecha_Abono", avui},
        {"Norma_Cargos", 1, "Fecha_Abono", avui},
        {"Norma_Cargos", 2, "Fecha_Abono", QString()},
        {"Norma_Cargos", 3, "Fecha_Abono", QString()},
        {"Norma_Abonos", 0, "Fecha_Abono", avui},
        {"IBAN_Banco", QStringLiteral(" ES9121000418450200051332"), "BIC_Banco", QString()},  // filled below
        {"Numero_Remesa", QStringLiteral("0107"), "Agrupar_Recibos", QStringLiteral("true")},
        {"Numero_Remesa", QStringLiteral("0107"), "Norma_Cargos", 3},
        {"Numero_Remesa", QStringLiteral("0107"), "Nombre_Archivo", QStringLiteral("REMESA1")},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.pregunta);
        QWidget control;
        // The control carries the question's name, the same key under which its new value is put
        // in the answers.
        control.setObjectName(QString::fromLatin1(c.pregunta));
        tZ72Opcions respostes;
        respostes.fPosaValorOpcio(QString::fromLatin1(c.pregunta), c.valor);
        tZ72Opcions canvis;
        QString missatge;
        ASSERT_TRUE(def.NotificacioCanviPregunta(&control, &context, missatge, canvis, respostes));
        ASSERT_TRUE(canvis.ExisteixOpcio(QString::fromLatin1(c.canviada)));
        const QVariant v = canvis.fBuscaValorOpcio(QString::fromLatin1(c.canviada));
        // Only the first eight characters of the BIC are compared, so a result with or without a
        // branch suffix passes. The IBAN in this case starts with a space, which must not prevent
        // the bank from being found.
        if (QLatin1String(c.canviada) == QLatin1String("BIC_Banco"))
            EXPECT_TRUE(v.toString().startsWith(QLatin1String("CAIXESBB"))) << v.toString().toStdString();
        else
            EXPECT_EQ(v.toString(), c.esperat.toString());
        // The collection date is never taken from the stored answers.
        if (QLatin1String(c.pregunta) == QLatin1String("Numero_Remesa")) {
            // The stored answers do hold a date, 20/03/26, so its absence here shows it was left
            // out and not merely missing.
            EXPECT_FALSE(canvis.ExisteixOpcio(QStringLiteral("Fecha_Abono")));
        }
    }
}

// The file's name is a file name only: a path that would leave the chosen folder is refused with
// nothing written, as the transfer file of the payments refuses it.
TEST_P(FitxerRemesa, AFileNameThatIsAPathIsRefused)
{
    for (const char* nom : {"REMESA1", "R-2026", "Rem_1"})
        EXPECT_TRUE(NomFitxerRemesaValid(QString::fromLatin1(nom))) << nom;
    // Covers empty and blank names, both kinds of slash, a drive colon and a leading dot.
    for (const char* nom : {"", "  ", "../x", "..\\x", "a/b", "C:x", ".x", "/etc/x"})
        EXPECT_FALSE(NomFitxerRemesaValid(QString::fromLatin1(nom))) << nom;

    QTemporaryDir arrel;
    ASSERT_TRUE(QDir(arrel.path()).mkdir(QStringLiteral("remesas")));
    // The chosen folder sits one level inside the temporary one, so ../fuera would land in the
    // parent, where the test can look for it and which is deleted with everything in it at the
    // end.
    const QString carpeta = arrel.path() + QStringLiteral("/remesas");
    tZ72Opcions o = Respostes(QStringLiteral("0105"));
    o.fPosaValorOpcio(QStringLiteral("Nombre_Archivo"), QStringLiteral("../fuera"));
    o.fPosaValorOpcio(QStringLiteral("Carpeta_Destino"), QStringLiteral("DESKTOP\\DRIVES\\") + carpeta);
    TKDCBGRF def;
    // Declared before the call so that it is in place to answer Aceptar and keep the text of the
    // message shown.
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    tZ72DestiLlista desti = tZ72DestiLlistaExporta;
    def.ExecutaDocumentSenseOpEnPro(desti, o, nullptr, nullptr, nullptr, nullptr);
    // Asserted rather than expected, because first() on an empty list is not valid.
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.first().contains(QStringLiteral("No se puede crear el fichero"))) << respostes.Textos.first().toStdString();
    // QDir name filters ignore case by default, so a lower-case xml extension would be caught too.
    // The chosen folder is then checked for files of any name.
    EXPECT_TRUE(QDir(arrel.path()).entryList({QStringLiteral("*.XML")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files).isEmpty());
}

// Parameterised tests run only once their suite is instantiated, which this does for the company
// engines.
EMPRESA_PROVA_MOTORS(FitxerRemesa);

}  // namespace
