// The users' settings helpers: the direct-access key string, the stored colours and the
// defaults a user starts with, on a real USUARIOS table of every engine.
#include "EmpresaProva.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Taula.h"
#include "Z72.Operacions.UsuarisValors.h"

#include <memory>

using empresaprova::EmpresaProva;

namespace {

// Eight icons 01..08 and no key chosen.
const QString kDefecte = DonaIconesPerDefecte({1, 2, 3, 4, 5, 6, 7, 8});

}  // namespace

TEST(UsuarisValors, IconesPerDefecteSonLesDefinicionsDelPrograma)
{
    // Two digits for the chosen key, 00 for none, then two digits for each of eight icons: 18
    // characters in all.
    EXPECT_EQ(kDefecte, QStringLiteral("000102030405060708"));
    // Icons not given are filled with 00, so a single one still yields the full length: 00, 12 and
    // seven more pairs of 00.
    EXPECT_EQ(DonaIconesPerDefecte({12}), QStringLiteral("001200000000000000"));
}

TEST(UsuarisValors, ClicDretTriaLIconaDeLaTeclaALaSevaPosicio)
{
    struct Cas {
        QString icones;
        int tecla;
        int icona;
        QString esperat;
    };
    // Key Fn has its pair at zero-based offset 2 * (n - 4): F5 at 2, F8 at 8, F12 at 16. Only that
    // pair may change, so the chosen key in the first pair (03 and 05 below) survives.
    const Cas casos[] = {
        // An empty string starts from the default; F7 sits at characters 7-8.
        {QString(), 7, 12, QStringLiteral("000102120405060708")},
        {QString(), 5, 99, QStringLiteral("009902030405060708")},
        {QString(), 12, 3, QStringLiteral("000102030405060703")},
        // A short string is padded with blanks first.
        {QStringLiteral("03"), 6, 7, QStringLiteral("03  07            ")},
        {QStringLiteral("051111111111111111"), 8, 4, QStringLiteral("051111110411111111")},
    };
    for (const Cas& c : casos) {
        const QString r = PosaIconaTecla(c.icones, c.tecla, c.icona, kDefecte);
        EXPECT_EQ(r, c.esperat) << c.icones.toStdString() << " F" << c.tecla;
        // Reading the icon back shows that the writing and the reading function agree on the
        // offset.
        EXPECT_EQ(IconaTecla(r, c.tecla), c.icona);
        EXPECT_EQ(r.size(), LongitudIconesUsuari);
    }
}

TEST(UsuarisValors, ClicEsquerreTriaLaTeclaIUnSegonClicLaDeixa)
{
    // The first pair stores the key less 4, so F6 becomes 02 and F12 becomes 08. Starting from an
    // empty string, the icons after it have to come from the default.
    QString icones = CommutaTeclaTriada(QString(), 6, kDefecte);
    EXPECT_EQ(icones.left(2), QStringLiteral("02"));
    EXPECT_EQ(icones.mid(2), kDefecte.mid(2));
    EXPECT_EQ(TeclaTriada(icones), 6);
    // The same key again writes 00, and TeclaTriada must then answer 0 for no choice, not 4 from
    // adding the offset back.
    icones = CommutaTeclaTriada(icones, 6, kDefecte);
    EXPECT_EQ(icones.left(2), QStringLiteral("00"));
    EXPECT_EQ(TeclaTriada(icones), 0);
    // Another key moves the choice.
    icones = CommutaTeclaTriada(CommutaTeclaTriada(icones, 6, kDefecte), 12, kDefecte);
    EXPECT_EQ(icones.left(2), QStringLiteral("08"));
}

TEST(UsuarisValors, ColorsEsDesenEnHexadecimalIElsIllegiblesDonenElDefecte)
{
    // Lower-case hexadecimal, right-aligned in eight characters with blanks instead of zeros:
    // black is seven blanks and one 0.
    EXPECT_EQ(TextColorUsuari(0x00FFFFFF), QStringLiteral("  ffffff"));
    EXPECT_EQ(TextColorUsuari(0), QStringLiteral("       0"));
    EXPECT_EQ(TextColorUsuari(0x00E1FFFF).size(), 8);
    struct Cas {
        QString text;
        quint32 esperat;
    };
    // 0x123456 is the default handed to each reading, so a row that expects it holds text that
    // cannot be read: empty, blank or not hexadecimal. Capitals and missing padding are accepted,
    // and a stored 0 is a real colour, not an absent one.
    const Cas casos[] = {
        {QStringLiteral("  ffffff"), 0x00FFFFFF}, {QStringLiteral("E1FFFF"), 0x00E1FFFF},
        {QStringLiteral("       0"), 0},          {QString(), 0x123456},
        {QStringLiteral("   "), 0x123456},        {QStringLiteral("verd"), 0x123456},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(LlegeixColorUsuari(c.text, 0x123456), c.esperat) << c.text.toStdString();
}

// --- Defaults on a real table ---

class UsuarisValorsBD : public EmpresaProva {
protected:
    // The test row is deleted here as well as in TearDown, because a run cut short never reaches
    // the latter. A skip or fatal failure in the base SetUp only returns from that method, hence
    // the explicit check before the connection is used.
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Comu(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO = 'QVDEF'"));
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when the connection may not be open.
        // The row has to go before the base class takes its own things down.
        if (context.ConnexioComu().Connected())
            Comu(QStringLiteral("DELETE FROM USUARIOS WHERE U_CODIGO = 'QVDEF'"));
        EmpresaProva::TearDown();
    }
    // A failed ASSERT leaves only this helper, not its caller. It commits at once, so the change
    // does not wait on a later step.
    void Comu(const QString& sql)
    {
        ASSERT_TRUE(context.ConnexioComu().ExecSQL(sql)) << context.ConnexioComu().LastError().message.toStdString();
        context.ConnexioComu().Commit();
    }
    // Opens the table with its definition from the dictionary and hands ownership to the test. The
    // definition stays in context.Taules, which the table is only given a pointer to.
    std::unique_ptr<tZ72Taula> Usuaris()
    {
        const int i = context.QuinaTaulaEs(QStringLiteral("USUARIOS"));
        auto t = std::make_unique<tZ72Taula>(context.ConnexioComu(), &context.Taules.at(size_t(i)));
        t->TableName = QStringLiteral("USUARIOS");
        t->Open();
        return t;
    }
};

// One row goes through the groups in turn, and each step checks both what was reset and what was
// kept. The steps build on each other: U_CAJ_COD, written before the printing group runs, must
// survive it and is then what the devices group has to clear.
TEST_P(UsuarisValorsBD, UnUsuariNouTeTotsElsValorsIUnGrupNomesElSeu)
{
    auto t = Usuaris();
    t->Append();
    t->SetFieldByName(QStringLiteral("U_CODIGO"), QStringLiteral("QVDEF"));
    // The numeric columns the dictionary requires, as the window's defaults give them.
    const tZ72DefTaula& def = context.Taules.at(size_t(context.QuinaTaulaEs(QStringLiteral("USUARIOS"))));
    // Zeros go in before the initial values, which then overwrite some of them: U_IDIOMA ends as 1
    // and U_FVETK_I as 3. Null definitions and columns the open table does not have are skipped.
    for (int i = 0; i < def.DefCamps.Count(); ++i)
        if (const tZ72DefinicioCamp* c = def.DefCamps.Items(i); c && EsTipusDadaNumeric(c->Tipus) && t->FieldIndex(c->NomCamp) >= 0)
            t->SetFieldByName(c->NomCamp, 0);
    PosaValorsInicialsUsuari(*t, gvuUsuariNou, QStringLiteral("VQ"), QStringLiteral("QUORVA"));
    t->Post();
    ASSERT_TRUE(t->Locate(QStringLiteral("U_CODIGO"), {QStringLiteral("QVDEF")}));
    // Both lambdas read the current row at each call, so they show the state after the latest
    // Post. Trimming keeps blank padding out of the comparisons.
    auto text = [&](const char* camp) { return t->FieldByName(QString::fromLatin1(camp)).toString().trimmed(); };
    auto numero = [&](const char* camp) { return t->FieldByName(QString::fromLatin1(camp)).toInt(); };
    EXPECT_EQ(numero("U_IDIOMA"), 1);
    EXPECT_EQ(text("U_CAM_FECHA"), QStringLiteral("S"));
    EXPECT_EQ(text("U_I_MEMBR"), QStringLiteral("S"));
    EXPECT_EQ(text("U_I_PAUTA_2"), QStringLiteral("N"));
    EXPECT_EQ(numero("U_FOTFX_I"), 1);
    EXPECT_EQ(numero("U_FVETK_I"), 3);
    EXPECT_EQ(text("U_TIPTPV"), QStringLiteral("M"));
    EXPECT_TRUE(text("U_CACOL_TX").isEmpty());

    // The printing group leaves language, icons and devices alone.
    t->Edit();
    t->SetFieldByName(QStringLiteral("U_IDIOMA"), 2);
    t->SetFieldByName(QStringLiteral("U_ICONOS"), QStringLiteral("010203"));
    t->SetFieldByName(QStringLiteral("U_I_NOMBRE"), QStringLiteral("LASER"));
    t->SetFieldByName(QStringLiteral("U_CACOL_TX"), QStringLiteral("  ff0000"));
    t->SetFieldByName(QStringLiteral("U_CAJ_COD"), QStringLiteral("CAJON"));
    PosaValorsInicialsUsuari(*t, gvuImpressio, QStringLiteral("VQ"), QStringLiteral("QUORVA"));
    t->Post();
    EXPECT_EQ(numero("U_IDIOMA"), 2);
    EXPECT_EQ(text("U_ICONOS"), QStringLiteral("010203"));
    EXPECT_EQ(text("U_CAJ_COD"), QStringLiteral("CAJON"));
    EXPECT_TRUE(text("U_I_NOMBRE").isEmpty());
    EXPECT_TRUE(text("U_CACOL_TX").isEmpty());

    // The devices group leaves printers alone; the whole reset takes everything.
    t->Edit();
    t->SetFieldByName(QStringLiteral("U_I_NOMBRE"), QStringLiteral("LASER"));
    PosaValorsInicialsUsuari(*t, gvuDispositius, QStringLiteral("VQ"), QStringLiteral("QUORVA"));
    t->Post();
    EXPECT_EQ(text("U_I_NOMBRE"), QStringLiteral("LASER"));
    EXPECT_TRUE(text("U_CAJ_COD").isEmpty());
    t->Edit();
    // The row still holds language 2, icons 010203 and printer LASER at this point, so each check
    // below proves a real reset.
    PosaValorsInicialsUsuari(*t, gvuTots, QStringLiteral("VQ"), QStringLiteral("QUORVA"));
    t->Post();
    EXPECT_EQ(numero("U_IDIOMA"), 1);
    EXPECT_TRUE(text("U_ICONOS").isEmpty());
    EXPECT_TRUE(text("U_I_NOMBRE").isEmpty());
    t->Close();
}

EMPRESA_PROVA_MOTORS(UsuarisValorsBD);
