// Sizes and colours: the company's lists, the size-by-colour table filled from the children of a
// base code, child creation as a copy of its parent (or a sibling) and the new-value check of the
// size and colour dialogs, on a company of each engine.
#include "EmpresaProva.h"
#include "KD.Defs.Articles.h"
#include "KD.Tractaments.Articles.TallesColors.h"
#include "Z72.Util.Hooks.h"

namespace {

TEST(TallesColors, NewSizeOrColourMustBeOneWordNotPresent)
{
    const QStringList presents{"S", "M"};
    struct Cas {
        const char* text;
        bool valid;
    };
    for (const Cas& c : {Cas{"XL", true}, {"  XL ", true}, {"", false}, {"   ", false}, {"X L", false}, {"M", false}, {" S", false}})
        EXPECT_EQ(NovaTallaColorValida(QString::fromLatin1(c.text), presents), c.valid) << c.text;
}

class TallesColorsEmpresa : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Executa("UPDATE KDINI SET I_TALL_COL='S', I_OTALL='S||M|  |L', I_OCOL='AZUL|ROJO'");
        context.RefrescaValorsTaulaINI();
        SetQuestionHandler([this](const QuestionRequest& r) {
            ++preguntes;
            textPregunta = r.text;
            return resposta;
        });
        SetInformationHandler([this](const QString& text, const QString&) { avisos << text; });
    }
    void TearDown() override
    {
        SetQuestionHandler(nullptr);
        SetInformationHandler(nullptr);
        EmpresaProva::TearDown();
    }
    void Article(const QString& codi, int existencies = 0)
    {
        QString clau;
        DonaClauOrdenacioTallaColor(&context, codi, clau);
        Executa("INSERT INTO KDART (A_CODIGO, A_OTALLCOL, A_EXISTEN) VALUES (:C, :K, :E)",
                {{"C", codi}, {"K", clau.toUpper()}, {"E", existencies}});
    }
    // The table as "colour:cell,cell,..." rows.
    static QStringList Files(const tKDReixaTallesColors& t)
    {
        QStringList files;
        for (int r = 0; r < t.RowCount(); ++r) {
            QStringList cel;
            for (int c = 1; c < t.ColCount(); ++c)
                cel << t.Cells(c, r);
            files << t.Cells(0, r) + ":" + cel.join(u',');
        }
        return files;
    }
    // The company's lists in a table with their colours and a spare row.
    tKDReixaTallesColors Taula(QStringList& talles, QStringList& colors)
    {
        tKDReixaTallesColors t;
        CarregaTallesColorsEmpresa(&context, t, talles, colors);
        for (int r = 0; r < colors.size(); ++r)
            t.SetCells(0, r, colors.at(r));
        return t;
    }
    int preguntes = 0;
    int resposta = mrNo;
    QString textPregunta;
    QStringList avisos;
};

TEST_P(TallesColorsEmpresa, CompanyListsSkipBlankPiecesAndOnlyRaiseTheTable)
{
    QStringList talles, colors;
    tKDReixaTallesColors t;
    t.SetColCount(6);
    t.SetRowCount(1);
    CarregaTallesColorsEmpresa(&context, t, talles, colors);
    EXPECT_EQ(talles, QStringList({"S", "M", "L"}));
    EXPECT_EQ(colors, QStringList({"AZUL", "ROJO"}));
    EXPECT_EQ(t.ColCount(), 6);  // never lowered
    EXPECT_EQ(t.RowCount(), 3);
}

TEST_P(TallesColorsEmpresa, FillPlacesChildrenByTheCompanyOrder)
{
    struct Cas {
        const char* nom;
        QStringList fills;
        QStringList talles;  // the sizes list after the fill
        QStringList files;
    };
    const QList<Cas> casos = {
        {"listed sizes, whatever the creation order", {"CAM L AZUL", "CAM S AZUL"}, {"S", "M", "L"},
         {"AZUL:1,0,1", "ROJO:0,0,0"}},
        {"unlisted sizes after the listed ones, alphabetically", {"CAM XXS ROJO", "CAM XL ROJO", "CAM M ROJO"},
         {"S", "M", "L", "XL", "XXS"}, {"AZUL:0,0,0,0,0", "ROJO:0,1,0,1,1"}},
        {"an unlisted colour gets a row at its sorted place", {"CAM S verde", "CAM S BLANCO", "CAM L AZUL"},
         {"S", "M", "L"}, {"AZUL:0,0,1", "ROJO:0,0,0", "BLANCO:1,0,0", "VERDE:1,0,0"}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("DELETE FROM KDART WHERE A_CODIGO LIKE 'CAM%'");
        Article("CAM");  // the parent is no child
        for (const QString& f : c.fills)
            Article(f);
        QStringList talles, colors;
        tKDReixaTallesColors t = Taula(talles, colors);
        QString error;
        ASSERT_TRUE(OmpleReixaTallesColors(&context, "CAM", t, talles, false, LongitudTallaiColorMax("CAM"), tvtcExisteix,
                                           colors, &error))
            << error.toStdString();
        EXPECT_EQ(talles, c.talles);
        EXPECT_EQ(Files(t), c.files);
    }
}

TEST_P(TallesColorsEmpresa, FillFromOnlyTheSpareRowAndTheValueKinds)
{
    Article("POLO S ROJO", 7);
    Article("POLO L AZUL", 2);
    Article("POLOS S ROJO", 9);  // another base
    QStringList talles{"S", "L"}, colors;
    tKDReixaTallesColors t;
    t.SetColCount(3);
    t.SetRowCount(1);  // the spare row only
    ASSERT_TRUE(OmpleReixaTallesColors(&context, "POLO", t, talles, false, 8, tvtcExistencies, colors));
    EXPECT_EQ(Files(t), QStringList({"AZUL:0,2", "ROJO:7,0"}));
    EXPECT_EQ(colors, QStringList({"ROJO", "AZUL"}));  // in the order the children came
    // Children too long for the room given are left out, and said once.
    QStringList talles2{"S", "L"}, colors2;
    tKDReixaTallesColors t2;
    t2.SetColCount(3);
    t2.SetRowCount(1);
    ASSERT_TRUE(OmpleReixaTallesColors(&context, "POLO", t2, talles2, true, 5, tvtcExisteix, colors2));
    EXPECT_EQ(Files(t2), QStringList({":0,0"}));
    EXPECT_EQ(avisos.size(), 1);
}

TEST_P(TallesColorsEmpresa, ChildCopiesItsParentOrASiblingInOneTransaction)
{
    Article("CAMI S ROJO", 5);
    Executa("UPDATE KDART SET A_DESCRIP='ROJA', A_REF_PROV='RF', A_P_COMPRA=4, A_P_C_PROM=6, A_UBICACIO='A1' "
            "WHERE A_CODIGO='CAMI S ROJO'");
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('CAMI S ROJO',1,'Linea')");
    Executa("INSERT INTO KDCLI (C_NUMERO) VALUES (4)");
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO) VALUES ('CAMI S ROJO',4,3)");
    bool copiaPreus = false;
    QString error;
    // No parent row: the sibling's values; the user declines the special prices.
    ASSERT_TRUE(CreaArticleTallaColor(&context, "CAMI XL ROJO", "CAMI", copiaPreus, &error)) << error.toStdString();
    EXPECT_EQ(preguntes, 1);
    EXPECT_FALSE(copiaPreus);
    EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='CAMI XL ROJO'").toString().trimmed(), "ROJA");
    EXPECT_EQ(Valor("SELECT A_REF_PROV FROM KDART WHERE A_CODIGO='CAMI XL ROJO'").toString().trimmed(), "");
    EXPECT_EQ(Valor("SELECT A_OTALLCOL FROM KDART WHERE A_CODIGO='CAMI XL ROJO'").toString().trimmed(), "CAMI$XL 01");
    // Stock under control with an average cost: the child starts at 0.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='CAMI XL ROJO' AND A_P_C_PROM=0").toInt(), 1);
    EXPECT_EQ(Valor("SELECT K_DESCRIP FROM KDDMM WHERE K_CODIGO='CAMI XL ROJO'").toString().trimmed(), "Linea");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='CAMI XL ROJO'").toInt(), 0);
    // Asked again after a No; after a Yes, not again in the same run.
    resposta = mrYes;
    ASSERT_TRUE(CreaArticleTallaColor(&context, "CAMI M ROJO", "CAMI", copiaPreus, &error)) << error.toStdString();
    ASSERT_TRUE(CreaArticleTallaColor(&context, "CAMI L ROJO", "CAMI", copiaPreus, &error)) << error.toStdString();
    EXPECT_EQ(preguntes, 2);
    EXPECT_TRUE(copiaPreus);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='CAMI L ROJO' AND Q_NUM_CLI=4").toInt(), 1);
    // A parent row wins over the siblings; its average cost rule: no stock, so its purchase price.
    Article("CAMI");
    Executa("UPDATE KDART SET A_DESCRIP='PADRE', A_P_COMPRA=4, A_P_C_PROM=6 WHERE A_CODIGO='CAMI'");
    ASSERT_TRUE(CreaArticleTallaColor(&context, "CAMI S AZUL", "CAMI", copiaPreus, &error));
    EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='CAMI S AZUL'").toString().trimmed(), "PADRE");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='CAMI S AZUL' AND A_P_C_PROM=4").toInt(), 1);
    // A code that exists, or no parent nor sibling: false, nothing written.
    const int abans = Valor("SELECT COUNT(*) FROM KDDMM").toInt();
    EXPECT_FALSE(CreaArticleTallaColor(&context, "CAMI S AZUL", "CAMI", copiaPreus, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(CreaArticleTallaColor(&context, "PANT'S S ROJO", "PANT'S", copiaPreus, &error));
    EXPECT_FALSE(CreaArticleTallaColor(&context, "CAM_SA S ROJO", "CAM_SA", copiaPreus, &error));  // "_" is no wildcard
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDDMM").toInt(), abans);
    EXPECT_FALSE(Empresa().InTransaction());
}

}  // namespace

EMPRESA_PROVA_MOTORS(TallesColorsEmpresa);
