/*
 * Checks ValidaSegonsTipus, which accepts or refuses a prompt's value, may rewrite it and may send
 * messages to the main window. The fixture registers a recording window in glob, and Entorn builds
 * the environment whose lookup runs the real description search against the PregProva records. A
 * test validates a value, then reads the result, the changed text and the recorded messages. The
 * postcode test also uses a second database, which validation itself writes to.
 */
#include "PregProva.h"
#include "Z72.Controls.PregDescripcio.h"
#include "Z72.Controls.PregValidacio.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"

namespace {

class PregValidacio : public PregProva {
protected:
    void SetUp() override
    {
        PregProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Registered only after the base set-up has succeeded, so that messages sent during
        // validation reach fFinestra.
        glob->SetFinestraPrincipal(&fFinestra);
    }
    void TearDown() override
    {
        // glob may be missing if the set-up ended early. Otherwise its pointer has to be cleared,
        // because fFinestra dies with this fixture.
        if (ExisteixGLOB())
            glob->SetFinestraPrincipal(nullptr);
        PregProva::TearDown();
    }

    // A prompt's environment whose lookup is the real description lookup.
    tZ72PregValidacioEntorn Entorn(int tipus, tZ72TipusInicialitzacio inicialitzacio, const QString& ref = QString())
    {
        tZ72PregValidacioEntorn e{tZ72PregTipus(tipus), inicialitzacio, ref, {}, {}};
        // e is captured by value since the local is gone once Entorn returns. The copy is taken
        // before Busca is assigned, so it holds an empty function and not itself.
        e.Busca = [this, e](const QString& valor) {
            bool visible = false, trobat = false;
            QString descripcio;
            // The kind tZ72iTodos becomes the "blank means all" flag. The code found lands in
            // fCodiEdit, where TextEdit reads it; that is how PRV-77 can end up as CAFE.
            DonaDescripcioSegonsTipus(valor, e.Tipus, e.TipusInicialitzacio == tZ72iTodos, e.Referencia, visible,
                                      trobat, fCodiEdit, descripcio);
            return trobat;
        };
        e.TextEdit = [this]() { return fCodiEdit; };
        return e;
    }

    QList<int> Missatges(int numero)
    {
        // Delivers messages that were posted and still wait in the queue, so that the list is
        // complete before it is read.
        QCoreApplication::processEvents();
        QList<int> textos;
        for (const auto& m : fFinestra.Rebuts)
            if (m.first == numero)
                textos << m.second.toInt();
        return textos;
    }

    FinestraPrincipalProva fFinestra;
    QString fCodiEdit;
};

struct Cas {
    int tipus;
    tZ72TipusInicialitzacio inicialitzacio;
    const char* valor;
    // Whether the validation is allowed to show messages.
    bool missatges;
    bool valid;
    const char* resultat;  // the value afterwards (nullptr: unchanged)
    int missatge;          // text of message 1126 sent, 0 for none
};

// The year limits are exclusive: 1900 and 2500 fail, 1901 and 2499 pass. A blank month is valid
// only with tZ72iTodos. Some values are rewritten: month 0 of type 2 becomes blank, type 78 pads 3
// to 03, and type 249 shortens 01 to 1. For type 33 a lone minus is completed to -A1, or to
// -A999999 when the kind is tZ72iUltim.
TEST_P(PregValidacio, EdgeCasesByType)
{
    // With messages off, 60000001 is still refused for type 39 but text 322 is not sent. Type 249
    // sends 333 even then, while type 176 obeys the flag.
    const Cas casos[] = {
        {0, tZ72iCap, "1900", true, false, nullptr, 0},
        {0, tZ72iCap, "1901", true, true, nullptr, 0},
        {0, tZ72iCap, "2499", true, true, nullptr, 0},
        {0, tZ72iCap, "2500", true, false, nullptr, 0},
        {0, tZ72iCap, "", true, true, nullptr, 0},
        {1, tZ72iTodos, "", true, true, "", 0},
        {1, tZ72iCap, "", true, false, "", 0},
        {1, tZ72iCap, "13", true, false, nullptr, 0},
        {2, tZ72iCap, "0", true, true, "", 0},
        {26, tZ72iCap, "W", true, false, nullptr, 0},
        {27, tZ72iCap, "v", true, true, "V", 0},
        {24, tZ72iCap, "V", true, false, nullptr, 0},
        {26, tZ72iCap, "", true, true, nullptr, 0},
        {25, tZ72iCap, "nada", true, true, "N", 0},
        {70, tZ72iCap, "5x", true, true, "5", 0},
        {70, tZ72iCap, "a", true, false, "A", 0},
        {33, tZ72iCap, "B-12", true, true, "B12", 0},
        {33, tZ72iCap, "-", true, true, "-A1", 0},
        {33, tZ72iUltim, "-", true, true, "-A999999", 0},
        {33, tZ72iCap, "123", true, true, "A123", 0},
        {7, tZ72iCap, "2026\x01N", true, true, "NNNN", 0},
        {72, tZ72iTodos, "", true, true, nullptr, 0},
        {72, tZ72iCap, "ABC", true, false, nullptr, 0},
        {78, tZ72iCap, "3", true, true, "03", 0},
        {49, tZ72iCap, "12", true, true, nullptr, 0},
        {49, tZ72iCap, "999", true, false, nullptr, 0},
        {53, tZ72iCap, "PRV-77", true, true, "CAFE", 0},
        {63, tZ72iCap, "cualquier texto", true, true, nullptr, 0},
        // Sub-accounts: the range and group checks come before the lookup.
        {39, tZ72iCap, "60000001", true, false, nullptr, 322},
        {39, tZ72iCap, "60000001", false, false, nullptr, 0},
        {41, tZ72iCap, "43000001", true, false, nullptr, 322},
        {40, tZ72iCap, "60000000", true, false, nullptr, 321},
        {40, tZ72iCap, "52000000", true, false, nullptr, 320},  // passes the range; no such sub-account here
        {36, tZ72iCap, "D1", true, false, nullptr, 323},
        {42, tZ72iCap, "43000009", true, true, nullptr, 0},
        {35, tZ72iCap, "4300", true, true, nullptr, 0},
        // Payroll periods: the message shows even without messages.
        {249, tZ72iCap, "13", false, false, nullptr, 333},
        {249, tZ72iCap, "01", false, true, "1", 0},
        {176, tZ72iCap, "", true, false, "", 57406},
        {176, tZ72iCap, "", false, false, "", 0},
    };
    for (const Cas& c : casos) {
        // Emptied for each row, so the messages counted below belong to that row alone.
        fFinestra.Rebuts.clear();
        // A fresh string per row, because the validation may change it in place.
        QString valor = QString::fromUtf8(c.valor);
        const bool valid = ValidaSegonsTipus(Entorn(c.tipus, c.inicialitzacio), valor, c.missatges);
        const std::string on = std::to_string(c.tipus) + " '" + c.valor + "'";
        EXPECT_EQ(valid, c.valid) << on;
        EXPECT_EQ(valor, c.resultat ? QString::fromUtf8(c.resultat) : QString::fromUtf8(c.valor)) << on;
        const QList<int> msg = Missatges(1126);
        if (c.missatge)
            EXPECT_EQ(msg, QList<int>{c.missatge}) << on;
        else
            EXPECT_TRUE(msg.isEmpty()) << on;
    }
}

TEST_P(PregValidacio, UnknownBICAsksWhetherToCorrectIt)
{
    QString valor = QStringLiteral("ZZZZESZZ");
    // With messages off nothing can be asked, so the unknown BIC is simply refused.
    EXPECT_FALSE(ValidaSegonsTipus(Entorn(21, tZ72iCap), valor, false));
    EXPECT_TRUE(Missatges(1127).isEmpty());
    fFinestra.RespostaPregunta = 7;  // No: keep it
    EXPECT_TRUE(ValidaSegonsTipus(Entorn(21, tZ72iCap), valor, true));
    fFinestra.RespostaPregunta = 6;  // Yes: correct it
    EXPECT_FALSE(ValidaSegonsTipus(Entorn(21, tZ72iCap), valor, true));
    // The list was not cleared between the calls, so it holds one question for No and one for Yes.
    EXPECT_EQ(Missatges(1127).size(), 2);
}

TEST_P(PregValidacio, PostcodesLearnTownsAndKeepTheirLeadingZeros)
{
    ASSERT_TRUE(context.ObraBDTextesiAnnexes());
    dal::Connection& bd = context.ConnexioTextesiAnnexes();
    // 8001 is removed as well, so that a row from an earlier run cannot look like a code that lost
    // its zero.
    ASSERT_TRUE(bd.ExecSQL(QStringLiteral("DELETE FROM CODPOST WHERE C_CODPOSTA IN ('08001','8001','08002')")));
    // Returns the trimmed towns of a code in alphabetical order, so the result does not depend on
    // the order of insertion.
    auto pobles = [&](const QString& cp) {
        QStringList r;
        dal::Query q(bd, QStringLiteral("SELECT C_POBLACIO FROM CODPOST WHERE C_CODPOSTA=:CP ORDER BY C_POBLACIO"));
        q.SetParam(QStringLiteral("CP"), cp);
        for (q.Open(); !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed();
        q.Close();
        bd.Commit();
        return r;
    };

    // A code and a town: accepted and learnt, the town trimmed.
    QString valor = QStringLiteral(" 08001    Barcelona   ");
    EXPECT_TRUE(ValidaSegonsTipus(Entorn(22, tZ72iCap), valor, true));
    EXPECT_EQ(pobles(QStringLiteral("08001")), QStringList{QStringLiteral("Barcelona")});
    // Reads the stored text untrimmed, because pobles would hide a leading blank. Trailing blanks
    // are accepted.
    const QVariant guardat = [&]() {
        dal::Query q(bd, QStringLiteral("SELECT C_POBLACIO FROM CODPOST WHERE C_CODPOSTA='08001'"));
        q.Open();
        const QVariant v = q.Value(0);
        q.Close();
        bd.Commit();
        return v;
    }();
    EXPECT_FALSE(guardat.toString().startsWith(QLatin1Char(' ')));
    EXPECT_EQ(guardat.toString().trimmed(), QStringLiteral("Barcelona"));

    // A code that is not five digits is neither learnt nor looked up.
    valor = QStringLiteral("8001 Barcelona");
    // 8001 has only four digits and 0800A ends in a letter. Both values are accepted, but their
    // town is not stored.
    EXPECT_TRUE(ValidaSegonsTipus(Entorn(22, tZ72iCap), valor, true));
    valor = QStringLiteral("0800A Barcelona");
    EXPECT_TRUE(ValidaSegonsTipus(Entorn(22, tZ72iCap), valor, true));
    EXPECT_TRUE(pobles(QStringLiteral("8001")).isEmpty());

    // A lone code with one town is completed; with the leading zero it is not code 8001.
    valor = QStringLiteral("08001");
    EXPECT_TRUE(ValidaSegonsTipus(Entorn(22, tZ72iCap), valor, true));
    EXPECT_EQ(valor, QStringLiteral("08001 Barcelona"));
    valor = QStringLiteral("08002");
    // 08002 has no town on record, so it is accepted and left as typed.
    EXPECT_TRUE(ValidaSegonsTipus(Entorn(22, tZ72iCap), valor, true));
    EXPECT_EQ(valor, QStringLiteral("08002"));

    // Two towns: refused, and the postcode search is asked for.
    valor = QStringLiteral("08001 Sant Pere");
    // Stores a second town for 08001, which makes the lone code ambiguous for the check that
    // follows.
    EXPECT_TRUE(ValidaSegonsTipus(Entorn(22, tZ72iCap), valor, true));
    fFinestra.Rebuts.clear();
    valor = QStringLiteral("08001");
    // Type 23 is used here, not 22. The code fits both Barcelona and Sant Pere, so it is refused
    // unchanged and message 1135 carries 10022.
    EXPECT_FALSE(ValidaSegonsTipus(Entorn(23, tZ72iCap), valor, true));
    EXPECT_EQ(valor, QStringLiteral("08001"));
    EXPECT_EQ(Missatges(1135), QList<int>{10022});
    bd.ExecSQL(QStringLiteral("DELETE FROM CODPOST WHERE C_CODPOSTA IN ('08001','8001','08002')"));
}

EMPRESA_PROVA_MOTORS(PregValidacio);

}  // namespace
