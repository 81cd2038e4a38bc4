// The article window over a company of each engine: the code typed (reserved "0", a supplier
// reference that finds its article, another article's code refused while modifying), a copy by
// reference with its variants, special prices and scales, the multi-line description saved
// with the record or not at all, a delete warned about and explained. On the embedded engine:
// the button bar by state, page and right, the margins and the price from a margin, the
// options page's splitters kept per user, and pictures of every page.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentART.h"
#include "Z72.Controls.MemoEx.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSplitter>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

class FinestraKDARMF : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (3)");
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (12)");
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_REF_PROV) VALUES ('A1','A1','UNO','REFA1')");
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_SECA1) VALUES ('A2','A2','DOS',12)");
        nivells.clear();
        // Prices are editable for this user (the fields' own rules read the program's rights).
        tZ72DretsAcces& drets = DretsAccesPrograma();
        for (int preu : {33181, 33182, 33183, 33184}) {
            drets.DefineixAcces(preu, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, ConjuntDisponibilitat({aoOberta}));
            drets.ModificaAcces(preu, AcTotal);
        }
        // Sale prices belong to articles of a section with prices.
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (120)");
        Executa("UPDATE KDART SET A_SECCION=120 WHERE A_CODIGO='A1'");
        SetConsultaNivellAcces([this](int codi) { return nivells.value(codi, AcTotal); });
    }
    void TearDown() override
    {
        delete finestra.data();
        Processa();
        SetConsultaNivellAcces(nullptr);
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    void Opcions(const QString& assignacions)
    {
        Executa("UPDATE KDINI SET " + assignacions);
        context.RefrescaValorsTaulaINI();
    }
    TKDARMF* Obre(QSize mida = QSize(1024, 720))
    {
        auto* f = new TKDARMF(nullptr, 21016, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(mida);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f, &obra);
        Processa();
        finestra = f;
        return f;
    }
    static void EscriuCodi(TKDARMF* f, const QString& codi)
    {
        f->Codi->setFocus();
        Processa();
        f->Codi->setText(codi);
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    }
    static void Escriu(tZ72Edit* e, const QString& text)
    {
        e->setFocus();
        Processa();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        Processa();
    }
    static void Buida(TKDARMF* f)
    {
        f->PosaTotEnBlanc();
        Processa();
    }
    int Nombre(const QString& sql) { return Valor(sql).toInt(); }

    QHash<int, tZ72Acces> nivells;
    QPointer<TKDARMF> finestra;
};

TEST_P(FinestraKDARMF, TheCodeTypedIsCheckedFoundOrRefused)
{
    TKDARMF* f = Obre();
    {
        RespostesMissatges respostes({"Aceptar"});
        EscriuCodi(f, "0");
        EXPECT_EQ(f->Estat(), etBuit);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.at(0).contains("reservado")) << respostes.Textos.at(0).toStdString();
        EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='0'"), 0);
    }
    // A supplier reference typed in the empty window shows its article.
    EscriuCodi(f, "refa1");
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Codi->text().trimmed(), "A1");
    EXPECT_EQ(f->CodiArticle(), "A1");
    // While modifying, another article's code is refused and nothing changes.
    {
        QStringList informacions;
        SetInformationHandler([&informacions](const QString& text, const QString&) { informacions << text; });
        f->SetEstat(etModificant);
        f->Codi->TexteInicial = "A1";
        QString codi = "A2";
        EXPECT_FALSE(f->ValidaCodiArticle(codi));
        codi = "a3";
        EXPECT_TRUE(f->ValidaCodiArticle(codi));
        EXPECT_EQ(codi.trimmed(), "A3");
        EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART WHERE A_CODIGO IN ('A1','A2')"), 2);
        EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='A2'").toString().trimmed(), "DOS");
        EXPECT_EQ(informacions.size(), 1);
        SetInformationHandler(nullptr);
    }
}

TEST_P(FinestraKDARMF, NextAndPreviousFollowTheSizeAndColourOrder)
{
    // By code the sizes go L, M, S; the company's list puts them S, M, L.
    Opcions("I_TALL_COL='S', I_OTALL='S|M|L', I_OCOL='AZUL|ROJO'");
    Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP) VALUES ('CAMI','CAMI','CAMISA')");
    for (const auto& [codi, clau] : {std::pair{"CAMI L AZUL", "CAMI 02 00"}, std::pair{"CAMI M AZUL", "CAMI 01 00"},
                                     std::pair{"CAMI S AZUL", "CAMI 00 00"}})
        Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP) VALUES (:C,:O,'CAMISA')", {{"C", codi}, {"O", clau}});
    TKDARMF* f = Obre();
    EscriuCodi(f, "CAMI");
    ASSERT_EQ(f->Estat(), etMostra);
    QStringList vistos;
    for (int n = 0; n < 3; ++n) {
        f->BotoSeguentClick();
        Processa();
        vistos << f->Codi->text().trimmed();
    }
    f->BotoANTERIORClick();
    Processa();
    vistos << f->Codi->text().trimmed();
    EXPECT_EQ(vistos, QStringList({"CAMI S AZUL", "CAMI M AZUL", "CAMI L AZUL", "CAMI M AZUL"}));
}

TEST_P(FinestraKDARMF, ACopyByReferenceTakesWhatTheUserAccepts)
{
    Opcions("I_TALL_COL='S', I_OTALL='S|M', I_OCOL='AZUL|ROJO', I_PREC_ESP='S', I_ART_BAR='S'");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'SIETE')");
    Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_P_VENTA1) VALUES ('POLO','POLO','POLO',20)");
    Executa("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP,A_EXISTEN,A_REF_PROV) VALUES ('POLO S AZUL','POLO 00 00','POLO S',4,'R9')");
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO) VALUES ('POLO',7,9)");
    Executa("INSERT INTO KDBAR (B_CODIGO,B_PV,B_CANTIDAD,B_PRECIO) VALUES ('POLO',1,10,8)");
    TKDARMF* f = Obre();
    EscriuCodi(f, "POLO");
    ASSERT_EQ(f->Estat(), etMostra);
    {
        // Variants yes, special prices no, scales yes.
        RespostesMissatges respostes({"Si", "No", "Si"});
        f->BotoINSClick();
        Processa();
        ASSERT_EQ(f->Estat(), etAltaPerReferencia);
        EscriuCodi(f, "POLO7");
        EXPECT_EQ(respostes.Textos.size(), 3) << respostes.Textos.join(" / ").toStdString();
    }
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='POLO7'"), 1);
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='POLO7 S AZUL'"), 1);
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='POLO7 S AZUL'")), Money());
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='POLO7'"), 0);
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDBAR WHERE B_CODIGO='POLO7'"), 1);

    // A base whose variant would not fit under the new code: refused, nothing created.
    Buida(f);
    EscriuCodi(f, "POLO");
    {
        RespostesMissatges respostes({"Si", "Aceptar"});
        f->BotoINSClick();
        Processa();
        EscriuCodi(f, "POLO1234567");
        ASSERT_GE(respostes.Textos.size(), 2);
        EXPECT_TRUE(respostes.Textos.at(1).contains("POLO S AZUL")) << respostes.Textos.at(1).toStdString();
    }
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART WHERE A_CODIGO LIKE 'POLO1234567%'"), 0);
}

TEST_P(FinestraKDARMF, TheMultiLineDescriptionIsSavedWithTheArticleOrNotAtAll)
{
    Opcions("I_MULTILIN='S'");
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('A1',1,'ANTES')");
    TKDARMF* f = Obre();
    EscriuCodi(f, "A1");
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_TRUE(f->MemoMultilinia->isVisible());
    // A section that does not exist makes the article's save fail: the old description stays.
    {
        RespostesMissatges respostes({}, "Aceptar");
        f->MemoMultilinia->setFocus();
        Processa();
        f->MemoMultilinia->SetPlainText(QStringLiteral("DESPUES"));
        f->SECCION->SetText("999");
        f->SetEstat(etModificant);
        EXPECT_NE(f->GravaModificacions(false, false), mrYes);
    }
    EXPECT_EQ(Valor("SELECT K_DESCRIP FROM KDDMM WHERE K_CODIGO='A1' AND K_LINEA=1").toString().trimmed(), "ANTES");
    // With a valid section both are written.
    f->SECCION->SetText("3");
    f->MemoMultilinia->SetPlainText(QStringLiteral("DESPUES"));
    f->SetEstat(etModificant);
    ASSERT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Valor("SELECT K_DESCRIP FROM KDDMM WHERE K_CODIGO='A1' AND K_LINEA=1").toString().trimmed(), "DESPUES");
    EXPECT_EQ(Nombre("SELECT A_SECCION FROM KDART WHERE A_CODIGO='A1'"), 3);
}

TEST_P(FinestraKDARMF, ADeleteIsWarnedAboutAndARefusalExplained)
{
    Opcions("I_PREC_ESP='S'");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'SIETE')");
    Executa("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_CLI,Q_PRECIO) VALUES ('A1',7,9)");
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_FECH_DOC,L_CANTIDAD) VALUES ('C3','A',1,1,'A1',:F,1)",
            {{"F", QDate(2026, 3, 1)}});
    Executa("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART) VALUES ('P1','A','A1')");
    TKDARMF* f = Obre();
    EscriuCodi(f, "A1");
    ASSERT_EQ(f->Estat(), etMostra);
    {
        RespostesMissatges respostes({"Si", "Aceptar"});
        f->BotoSUPClick();
        Processa();
        ASSERT_EQ(respostes.Textos.size(), 2);
        EXPECT_TRUE(respostes.Textos.at(0).contains("precios especiales")) << respostes.Textos.at(0).toStdString();
        // Used by a document line and a promotion: the document line is named.
        EXPECT_TRUE(respostes.Textos.at(1).contains("documentos")) << respostes.Textos.at(1).toStdString();
    }
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='A1'"), 1);
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDAPE WHERE Q_CODIGO='A1'"), 1);
    EXPECT_EQ(f->Estat(), etMostra);

    // The last articles: deleting leaves an empty main page.
    Executa("DELETE FROM KDPRM");
    Executa("DELETE FROM KDLIN");
    Executa("DELETE FROM KDAPE");
    Buida(f);
    for (const char* codi : {"A2", "A1"}) {
        EscriuCodi(f, codi);
        RespostesMissatges respostes({"Si"});
        f->BotoSUPClick();
        Processa();
    }
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART"), 0);
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
}

TEST_P(FinestraKDARMF, TheMainSectionIsNoneOfTheAdditionalOnes)
{
    TKDARMF* f = Obre();
    EscriuCodi(f, "A2");
    ASSERT_EQ(f->Estat(), etMostra);
    RespostesMissatges respostes({}, "Aceptar");
    const std::tuple<const char*, bool, const char*> casos[] = {{"12", false, ""}, {"1234", true, "12"}, {"3", true, "0"},
                                                                {"", true, ""}};
    for (const auto& [seccio, valida, departament] : casos) {
        SCOPED_TRACE(seccio);
        QString text = QString::fromLatin1(seccio);
        EXPECT_EQ(f->SECCIONValida(text, false), valida);
        EXPECT_EQ(f->NumDep->Caption(), QString::fromLatin1(departament));
    }
    EXPECT_EQ(respostes.Textos.size(), 1);  // shown even without messages asked for
}

// A supervisor may type in the code of a shown article. A code typed over it (the field clicked,
// which selects the code, and typed over) shows that article or starts a new one: the shown one
// keeps its code and data, its own change saved under its own code. Article 1 was once renamed to
// what was typed over it, and was gone.
TEST_P(FinestraKDARMF, ACodeTypedOverAShownArticleFindsItOrStartsANewOne)
{
    context.SetEsSupervisorReal(true);
    TKDARMF* f = Obre();
    EscriuCodi(f, "A1");
    ASSERT_EQ(f->Estat(), etMostra);
    const auto escriuSobre = [f](const QString& codi) {
        f->RefrescaBotonera();
        ASSERT_TRUE(f->Codi->isEnabled());
        QTest::mouseClick(f->Codi, Qt::LeftButton, Qt::NoModifier, f->Codi->rect().center());
        Processa();
        ASSERT_TRUE(f->Codi->hasFocus());
        EXPECT_EQ(f->Codi->selectedText(), f->Codi->text()) << "the click selects the code";
        QTest::keyClicks(f->Codi, codi);
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    };
    escriuSobre("a2");
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->CodiArticle(), "A2");
    EXPECT_EQ(f->Descrip->text().trimmed(), "DOS");
    // A change of the shown article, then a new code over it.
    Escriu(f->Descrip, "DOS BIS");
    escriuSobre("A9");
    EXPECT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(f->Codi->text().trimmed(), "A9");
    Escriu(f->Descrip, "NUEVO");
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='A1'").toString().trimmed(), "UNO");
    EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='A2'").toString().trimmed(), "DOS BIS");
    EXPECT_EQ(Valor("SELECT A_DESCRIP FROM KDART WHERE A_CODIGO='A9'").toString().trimmed(), "NUEVO");
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART"), 3);
    context.SetEsSupervisorReal(false);
}

// A section typed that the file lacks is said so, with the way to create it (F2), and stays
// typed; once F2 has created it the field takes it (it used to be emptied without a word).
TEST_P(FinestraKDARMF, AMissingSectionIsOfferedThroughF2AndTakenOnceCreated)
{
    QList<int> operacions;
    tZ72SpeedButton::OnExecutaOperacioPrograma = [this, &operacions](int o) {
        operacions << o;
        // The sections file, opened by the link, creates the section.
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (77)");
    };
    const auto treu = qScopeGuard([] { tZ72SpeedButton::OnExecutaOperacioPrograma = nullptr; });
    TKDARMF* f = Obre();
    {
        RespostesMissatges respostes({"Si"}, "Aceptar");
        EscriuCodi(f, "A5");
    }
    ASSERT_EQ(f->Estat(), etAlta);
    tZ72Edit* seccio = f->SECCION->Editor();
    {
        RespostesMissatges respostes({"Aceptar"});
        Escriu(seccio, "77");
        ASSERT_TRUE(seccio->hasFocus());
        QTest::keyClick(seccio, Qt::Key_Return);
        Processa();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.at(0).contains("77")) << respostes.Textos.at(0).toStdString();
        EXPECT_TRUE(respostes.Textos.at(0).contains("F2")) << respostes.Textos.at(0).toStdString();
    }
    EXPECT_EQ(seccio->text().trimmed(), "77");
    EXPECT_EQ(f->focusWidget(), static_cast<QWidget*>(seccio));
    f->RefrescaBotonera();
    ASSERT_TRUE(f->BotoF2->isEnabled());
    EXPECT_EQ(DonaTag(f->BotoF2), 21015);
    f->BotoF2->click();
    Processa();
    EXPECT_EQ(operacions, QList<int>{21015});
    // Back in the article window, the field takes the new section.
    QEvent activa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f, &activa);
    seccio->setFocus(Qt::OtherFocusReason);
    Processa();
    EXPECT_EQ(seccio->text().trimmed(), "77");
    EXPECT_EQ(f->NumDep->Caption(), "0");
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Nombre("SELECT A_SECCION FROM KDART WHERE A_CODIGO='A5'"), 77);
}

EMPRESA_PROVA_MOTORS(FinestraKDARMF);

// The cases that depend on no engine run on the embedded one.
class FinestraKDARMFIncrustat : public FinestraKDARMF {};

TEST_P(FinestraKDARMFIncrustat, TheBarFollowsStatePageAndRights)
{
    Opcions("I_IDIOMAS='N', I_MULTILIN='S', I_PREC_ESP='S'");
    struct Cas {
        const char* nom;
        tEstat estat;        // etBuit or etMostra (A1 shown)
        const char* pagina;  // object name of the page
        tZ72Acces article;   // the window's right
        tZ72Acces processos; // 33087
        QString focus;       // object name of the focused editor, empty: the bar
        tZ72Boto2Lin* TKDARMF::*boto;
        bool visible, enabled;
        int tag;
    };
    const Cas casos[] = {
        {"empty: no action button", etBuit, "Mant", AcTotal, AcTotal, "Codi", &TKDARMF::Boto2LinC, true, true, 33091},
        {"empty: bulk prices", etBuit, "Mant", AcTotal, AcTotal, "Codi", &TKDARMF::Boto2LinD, true, true, 33087},
        {"empty: bulk prices need 33087", etBuit, "Mant", AcTotal, AcLectura, "Codi", &TKDARMF::Boto2LinD, true, false, 33087},
        {"shown: recompute prices", etMostra, "Mant", AcTotal, AcTotal, "", &TKDARMF::Boto2LinC, true, true, 33086},
        {"shown: recompute needs 33087", etMostra, "Mant", AcTotal, AcNingun, "", &TKDARMF::Boto2LinC, true, false, 33086},
        {"shown: multi-line", etMostra, "Mant", AcTotal, AcTotal, "", &TKDARMF::Boto2LinB, true, true, 33002},
        {"shown: multi-line read-only", etMostra, "Mant", AcLectura, AcTotal, "", &TKDARMF::Boto2LinB, true, false, 33002},
        {"shown: price from margin", etMostra, "Mant", AcTotal, AcTotal, "P_VENTA1", &TKDARMF::Boto2LinB, true, true, 33090},
        {"shown: sizes grid off in this product", etMostra, "Mant", AcTotal, AcTotal, "", &TKDARMF::Boto2LinA, false, false, 33085},
        {"operations: document panel", etMostra, "HojaOperaciones", AcTotal, AcTotal, "", &TKDARMF::Boto2LinA, true, true, 33092},
        {"operations: no previous year", etMostra, "HojaOperaciones", AcTotal, AcTotal, "", &TKDARMF::Boto2LinB, true, false, 33088},
    };
    Executa("UPDATE KDINI SET I_ART_BAR='N'");
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        nivells[21016] = c.article;
        nivells[33087] = c.processos;
        TKDARMF* f = Obre();
        if (c.estat == etMostra) {
            EscriuCodi(f, "A1");
            ASSERT_EQ(f->Estat(), etMostra);
            f->BotoINT->setFocus();
            f->SetPosicio(poMRBotons);
        }
        QWidget* pagina = f->findChild<QWidget*>(QString::fromLatin1(c.pagina));
        ASSERT_NE(pagina, nullptr);
        if (pagina != f->Mant)
            f->PageControl->setCurrentWidget(pagina);
        Processa();
        if (!c.focus.isEmpty()) {
            f->findChild<QWidget*>(c.focus)->setFocus();
            Processa();
            f->SetPosicio(poMRCodi);
        }
        f->RefrescaBotonera();
        tZ72Boto2Lin* boto = f->*c.boto;
        EXPECT_EQ(boto->isVisibleTo(f), c.visible);
        EXPECT_EQ(boto->isEnabled(), c.enabled);
        EXPECT_EQ(DonaTag(boto), c.tag);
        delete f;
        Processa();
    }
}

TEST_P(FinestraKDARMFIncrustat, F2AtTheSupplierCarriesTheSuppliersFileByItsRight)
{
    // The supplier field is open to typing only where suppliers are shared: the commercial
    // program's executable in the install root and at least one supplier.
    testsupport::TempInstallRoot arrel;
    Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (7,'SETE')");
    {
        TKDARMF* f = Obre();
        EscriuCodi(f, "A1");
        ASSERT_EQ(f->Estat(), etMostra);
        EXPECT_FALSE(f->PROVEED->isEnabled());
        delete f;
        Processa();
    }
    QFile marca(LocalPath(QStringLiteral("C:\\TOVRANE\\PADURE.EXE")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    for (const tZ72Acces dret : {AcTotal, AcNingun}) {
        SCOPED_TRACE(dret == AcTotal ? "with the suppliers' right" : "without it");
        nivells[21016] = AcTotal;
        nivells[21011] = dret;
        TKDARMF* f = Obre();
        EscriuCodi(f, "A1");
        ASSERT_EQ(f->Estat(), etMostra);
        ASSERT_TRUE(f->PROVEED->isEnabled());
        f->PROVEED->setFocus();
        Processa();
        f->SetPosicio(poMRCodi);
        f->RefrescaBotonera();
        EXPECT_EQ(DonaTag(f->BotoF2), 21011);
        EXPECT_EQ(f->BotoF2->isEnabled(), dret == AcTotal);
        delete f;
        Processa();
    }
}

TEST_P(FinestraKDARMFIncrustat, PagesOpenOnlyOnAShownArticleAndTheOptionsTabFollowsTheOptions)
{
    Opcions("I_PREC_ESP='N', I_TALL_COL='N', I_ART_BAR='N', I_COD_ADI='N', I_SEC_ADI='N', I_NUM_FAB='N', I_TRAZABI='N', "
            "I_MULTIALM='N'");
    TKDARMF* f = Obre();
    EXPECT_FALSE(f->PageControl->isTabVisible(f->PageControl->indexOf(f->HojaOpciones)));
    f->close();
    Processa();
    Opcions("I_MULTIALM='S'");
    f = Obre();
    EXPECT_TRUE(f->PageControl->isTabVisible(f->PageControl->indexOf(f->HojaOpciones)));
    EXPECT_FALSE(f->PanellEsquerra->isVisibleTo(f->HojaOpciones));
    EXPECT_TRUE(f->PanellDretInferior->isVisibleTo(f->HojaOpciones));
    EXPECT_FALSE(f->PageControl->isTabEnabled(f->PageControl->indexOf(f->HojaResumen)));
    EscriuCodi(f, "A1");
    f->RefrescaBotonera();
    EXPECT_TRUE(f->PageControl->isTabEnabled(f->PageControl->indexOf(f->HojaResumen)));
    EXPECT_TRUE(f->PageControl->isTabEnabled(f->PageControl->indexOf(f->HojaOperaciones)));
    // Clearing from another page returns to the main page.
    f->PageControl->setCurrentWidget(f->HojaResumen);
    Processa();
    Buida(f);
    EXPECT_EQ(f->PageControl->currentWidget(), f->Mant);
}

TEST_P(FinestraKDARMFIncrustat, PageKeysWrapAndAnInsertionWithoutCodeGoesBack)
{
    Opcions("I_PREC_ESP='S'");
    TKDARMF* f = Obre();
    EscriuCodi(f, "A1");
    ASSERT_EQ(f->Estat(), etMostra);
    f->RefrescaBotonera();
    // PageDown from the confirm button walks the enabled pages and wraps from the last one
    // (the global-edit page is disabled while an article is shown).
    QStringList vistes;
    for (int i = 0; i < 5; ++i) {
        f->BotoINT->setFocus();
        Processa();
        int tecla = Qt::Key_PageDown;
        f->FormKeyDown(tecla, Qt::NoModifier);
        Processa();
        EXPECT_EQ(tecla, 0);
        vistes << f->PageControl->currentWidget()->objectName();
    }
    EXPECT_EQ(vistes, (QStringList{"HojaOpciones", "HojaResumen", "HojaOperaciones", "Mant", "HojaOpciones"}));
    f->PageControl->setCurrentWidget(f->Mant);
    Processa();

    // Insert, then FIN with the code left blank: back to the shown article.
    f->BotoINSClick();
    Processa();
    ASSERT_EQ(f->Estat(), etAltaPerReferencia);
    f->Codi->setFocus();
    f->Codi->clear();
    f->SetPosicio(poMRCodi);
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(f->Codi->text().trimmed(), "A1");
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(Nombre("SELECT COUNT(*) FROM KDART"), 2);

    // Backspace in an empty code field goes no further.
    Buida(f);
    f->Codi->setFocus();
    Processa();
    f->SetPosicio(poMRCodi);
    int tecla = Qt::Key_Backspace;
    f->FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
}

TEST_P(FinestraKDARMFIncrustat, LanguageRowsAndTheInformationGridFollowSettingsAndRights)
{
    Opcions("I_IDIOMAS='S', I_MULTILIN='N', I_IDIOMA1='ES', I_IDIOMA2='EN', I_IDIOMA3=''");
    struct Cas {
        tZ72Acces article, costMitja;
        bool fila0, fila1, fila2;  // description cell of the slot editable
        bool cost;                 // the average cost row reads its field
    };
    const Cas casos[] = {{AcTotal, AcLectura, true, true, false, true}, {AcLectura, AcNingun, false, false, false, false}};
    for (const Cas& c : casos) {
        nivells[21016] = c.article;
        nivells[33185] = c.costMitja;
        TKDARMF* f = Obre();
        EscriuCodi(f, "A1");
        EXPECT_EQ(f->ReixaIdiomes->ObtePropietatsCelda(1, 0).Editable, c.fila0);
        EXPECT_EQ(f->ReixaIdiomes->ObtePropietatsCelda(1, 1).Editable, c.fila1);
        EXPECT_EQ(f->ReixaIdiomes->ObtePropietatsCelda(1, 2).Editable, c.fila2);
        EXPECT_FALSE(f->ReixaIdiomes->ObtePropietatsCelda(0, 0).Editable);
        EXPECT_EQ(f->ReixaIdiomes->Cells(0, 1), "EN");
        EXPECT_EQ(f->ReixaIdiomes->Cells(0, 2), "");
        EXPECT_EQ(f->ReixaInformativa->ObtePropietatsCelda(1, 0).CampTaula == "A_P_C_PROM", c.cost);
        EXPECT_FALSE(f->ReixaInformativa->Cells(0, 0).isEmpty());
        // Without descriptions the languages grid waits for its button.
        EXPECT_FALSE(f->ReixaIdiomes->isVisible());
        delete f;
        Processa();
    }
}

TEST_P(FinestraKDARMFIncrustat, TheSectionFormulasProposeAndRecomputePrices)
{
    Opcions("I_DEC_PREC=2");
    Executa("UPDATE KDSEC SET S_FOR_PV1='A_P_COMPRA*2' WHERE S_NUMERO=120");
    TKDARMF* f = Obre();
    EscriuCodi(f, "N1");
    ASSERT_EQ(f->Estat(), etAlta);
    f->SECCION->SetText("120");
    auto entra = [](QWidget* w) {
        QFocusEvent entrada(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &entrada);
    };
    for (const auto& [compra, venda] : {std::pair{"10", "20"}, std::pair{"15", "30"}}) {
        f->P_COMPRA->SetTextSenseFormat(compra);
        entra(f->P_VENTA1);
        EXPECT_EQ(TextAMoneda(f->P_VENTA1->TextSenseFormat()), TextAMonedaAmbPunt(venda)) << compra;
    }
    // Outside an insertion entering a price proposes nothing.
    Executa("UPDATE KDART SET A_SECCION=120, A_P_COMPRA=7, A_P_VENTA1=1 WHERE A_CODIGO='A1'");
    Buida(f);
    EscriuCodi(f, "A1");
    ASSERT_EQ(f->Estat(), etMostra);
    entra(f->P_VENTA1);
    EXPECT_EQ(TextAMoneda(f->P_VENTA1->TextSenseFormat()), TextAMonedaAmbPunt("1"));
    // The recompute button stores the formulas' prices and shows them.
    f->BotoINT->setFocus();
    f->SetPosicio(poMRBotons);
    f->RefrescaBotonera();
    ASSERT_EQ(DonaTag(f->Boto2LinC), 33086);
    ASSERT_TRUE(f->Boto2LinC->isEnabled());
    f->Boto2LinC->click();
    Processa();
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_P_VENTA1 FROM KDART WHERE A_CODIGO='A1'")), TextAMonedaAmbPunt("14"));
    EXPECT_EQ(TextAMoneda(f->P_VENTA1->TextSenseFormat()), TextAMonedaAmbPunt("14"));
}

TEST_P(FinestraKDARMFIncrustat, MarginsAndThePriceFromATypedMargin)
{
    Opcions("I_IVA_INC='S', I_IVA_INC2='N', I_IVA_INC3='N', I_IVA1=21, I_DEC_PREC=2");
    TKDARMF* f = Obre();
    EscriuCodi(f, "A1");
    ASSERT_EQ(f->Estat(), etMostra);
    f->TIPO_IVA->setCurrentIndex(1);
    f->P_COMPRA->SetTextSenseFormat("10");
    f->P_VENTA1->SetTextSenseFormat("20");
    f->P_VENTA2->SetTextSenseFormat("20");
    f->DTO_PV2->SetTextSenseFormat("10");
    f->P_VENTA3->SetTextSenseFormat("10");
    f->CalculaMarges();
    EXPECT_EQ(f->PRV1->text(), "39,50");  // on 20 without its VAT
    EXPECT_EQ(f->PRV2->text(), "40,00");  // (18 - 10) / 20
    EXPECT_EQ(f->PRV3->text(), "0");
    f->P_VENTA2->SetTextSenseFormat("10");
    f->DTO_PV2->SetTextSenseFormat("0");
    f->P_VENTA1->SetTextSenseFormat("0");
    f->CalculaMarges();
    EXPECT_EQ(f->PRV2->text(), "");
    EXPECT_EQ(f->PRV1->text(), "");
    // A user who may not see purchase prices sees no margin.
    nivells[33184] = AcNingun;
    f->P_VENTA1->SetTextSenseFormat("20");
    f->CalculaMarges();
    EXPECT_EQ(f->PRV1->text(), "");
    nivells.remove(33184);

    // 25 typed in price 3 over a purchase price of 15 gives 20; 100 is refused.
    f->P_COMPRA->SetTextSenseFormat("15");
    f->P_VENTA3->setFocus();
    Processa();
    f->P_VENTA3->SetTextSenseFormat("25");
    f->CalculaPreuDesDeMarge();
    EXPECT_EQ(TextAMoneda(f->P_VENTA3->TextSenseFormat()), TextAMonedaAmbPunt("20"));
    f->P_VENTA3->SetTextSenseFormat("100");
    f->CalculaPreuDesDeMarge();
    EXPECT_EQ(TextAMoneda(f->P_VENTA3->TextSenseFormat()), TextAMonedaAmbPunt("100"));
    // Price 1 includes VAT: the price gets it.
    f->P_VENTA1->setFocus();
    Processa();
    f->P_VENTA1->SetTextSenseFormat("50");
    f->P_COMPRA->SetTextSenseFormat("10");
    f->CalculaPreuDesDeMarge();
    EXPECT_EQ(TextAMoneda(f->P_VENTA1->TextSenseFormat()), TextAMonedaAmbPunt("24.2"));
}

// A new article's sale prices are open while it has no section yet (the company's section 0) and
// with a section of 100 or more, each by its right; a section from 1 to 99 closes them and says
// why; typed through the keyboard they are stored with their margin.
TEST_P(FinestraKDARMFIncrustat, SalePricesOfANewArticleOpenWithItsSection)
{
    Opcions("I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_DEC_PREC=2");
    nivells[33183] = AcLectura;
    TKDARMF* f = Obre();
    RespostesMissatges respostes({"Si"}, "Aceptar");
    EscriuCodi(f, "CAPUCCINO");
    ASSERT_EQ(f->Estat(), etAlta) << respostes.Textos.join(" | ").toStdString();
    EXPECT_TRUE(f->P_VENTA1->isEnabled());
    EXPECT_TRUE(f->P_VENTA2->isEnabled());
    EXPECT_FALSE(f->P_VENTA3->isEnabled());  // read only for this user
    for (tZ72Edit* e : {f->P_VENTA1, f->P_VENTA2, f->P_VENTA3})
        EXPECT_TRUE(e->toolTip().isEmpty()) << e->objectName().toStdString() << " " << e->toolTip().toStdString();
    struct Cas {
        const char* seccio;
        bool preus;
    } casos[] = {{"12", false}, {"120", true}, {"3", false}, {"120", true}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.seccio);
        Escriu(f->SECCION->Editor(), QString::fromLatin1(c.seccio));
        QTest::keyClick(f->SECCION->Editor(), Qt::Key_Tab);
        Processa();
        EXPECT_EQ(f->P_VENTA1->isEnabled(), c.preus);
        EXPECT_EQ(f->P_VENTA2->isEnabled(), c.preus);
        EXPECT_FALSE(f->P_VENTA3->isEnabled());  // read only for this user
        EXPECT_EQ(f->P_VENTA1->toolTip().isEmpty(), c.preus);
        if (!c.preus) {
            EXPECT_TRUE(f->P_VENTA1->toolTip().contains("100")) << f->P_VENTA1->toolTip().toStdString();
        }
    }
    Escriu(f->P_COMPRA, "1");
    QTest::mouseClick(f->P_VENTA1, Qt::LeftButton);
    Processa();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->P_VENTA1));
    Escriu(f->P_VENTA1, "1,50");
    QTest::keyClick(f->P_VENTA1, Qt::Key_Tab);
    Processa();
    EXPECT_EQ(f->PRV1->text(), "33,33");  // (1.50 - 1) / 1.50
    EXPECT_TRUE(f->DEFINIBLE->TextSenseFormat().trimmed().isEmpty());
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(Nombre("SELECT A_SECCION FROM KDART WHERE A_CODIGO='CAPUCCINO'"), 120);
    EXPECT_EQ(VariantAMoneda(Valor("SELECT A_P_VENTA1 FROM KDART WHERE A_CODIGO='CAPUCCINO'")), TextAMonedaAmbPunt("1.5"));
    // Shown again, the saved price stays open for a change.
    Buida(f);
    EscriuCodi(f, "CAPUCCINO");
    ASSERT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(TextAMoneda(f->P_VENTA1->TextSenseFormat()), TextAMonedaAmbPunt("1.5"));
    EXPECT_TRUE(f->P_VENTA1->isEnabled());
    EXPECT_FALSE(f->PRV1->text().isEmpty());
}

TEST_P(FinestraKDARMFIncrustat, SplitterProportionsAreKeptPerUserInAnyNumberFormat)
{
    Opcions("I_PREC_ESP='S', I_TALL_COL='S', I_ART_BAR='S', I_COD_ADI='S', I_MULTIALM='S'");
    TKDARMF* f = Obre(QSize(1024, 768));
    EscriuCodi(f, "A1");
    f->PageControl->setCurrentWidget(f->HojaOpciones);
    Processa();
    const int total = f->PanellEsquerra->height();
    ASSERT_GT(total, 200);
    f->PanellEsquerra->setSizes({total / 4, total - total / 4});
    Processa();
    const double esperat = double(f->PanellEsquerra->sizes().at(0)) / (f->PanellEsquerra->sizes().at(0) + f->PanellEsquerra->sizes().at(1));
    f->GravaSplitters(GLOB().LUsuari());
    std::unique_ptr<QDomDocument> doc;
    ASSERT_TRUE(LlegeixConfiguracioXML(4, "IDDLG_KDARMF", GLOB().LUsuari(), &context, doc));
    const QString xml = doc->toString();
    EXPECT_TRUE(xml.contains("Izquierda")) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("0,"))) << "proportions are written with a point";
    f->CarregaSplitters(GLOB().LUsuari());
    EXPECT_NEAR(f->fSplitterEsquerra, esperat, 0.001);

    // A stored comma reads too; an unreadable number is no proportion.
    QString coma = xml;
    coma.replace(QString::number(esperat, 'f', 6), QStringLiteral("0,333"));
    QDomDocument d2;
    ASSERT_TRUE(d2.setContent(coma));
    GravaConfiguracioXML(4, "IDDLG_KDARMF", GLOB().LUsuari(), &context, d2);
    f->CarregaSplitters(GLOB().LUsuari());
    EXPECT_NEAR(f->fSplitterEsquerra, 0.333, 0.0001);
    QString dolent = xml;
    dolent.replace(QString::number(esperat, 'f', 6), QStringLiteral("x1"));
    ASSERT_TRUE(d2.setContent(dolent));
    GravaConfiguracioXML(4, "IDDLG_KDARMF", GLOB().LUsuari(), &context, d2);
    f->CarregaSplitters(GLOB().LUsuari());
    EXPECT_EQ(f->fSplitterEsquerra, 0.0);
}

TEST_P(FinestraKDARMFIncrustat, PicturesOfEveryPage)
{
    const QString carpeta = qEnvironmentVariable("QUORVA_PICTURES");
    Opcions("I_PREC_ESP='S', I_TALL_COL='S', I_OTALL='S|M|L', I_OCOL='AZUL|ROJO', I_ART_BAR='S', I_COD_ADI='S', "
            "I_SEC_ADI='S', I_TRAZABI='S', I_NUM_FAB='S', I_MULTIALM='S', I_MULTILIN='S', I_IVA_INC='S'");
    Executa("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('A1',1,'Primera linea')");
    Executa("UPDATE KDART SET A_P_COMPRA=10, A_P_VENTA1=20, A_P_VENTA2=18, A_TIPO_IVA=1, A_EXISTEN=12, A_ENT_ANU=20 "
            "WHERE A_CODIGO='A1'");
    ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang")));
    TKDARMF* f = Obre(QSize(1024, 768));
    EscriuCodi(f, "A1");
    ASSERT_EQ(f->Estat(), etMostra);
    f->RefrescaBotonera();
    for (QWidget* p : {f->Mant, f->HojaOpciones, f->HojaResumen, f->HojaOperaciones, f->EdGlo}) {
        // The global-edit page is open while no article is shown.
        if (p == f->EdGlo)
            Buida(f);
        f->PageControl->setCurrentWidget(p);
        Processa();
        EXPECT_EQ(f->PageControl->currentWidget(), p) << p->objectName().toStdString();
        const QImage imatge = f->grab().toImage();
        EXPECT_EQ(imatge.size(), QSize(1024, 768));
        if (!carpeta.isEmpty())
            imatge.save(QDir(carpeta).filePath(p->objectName() + QStringLiteral(".png")));
        if (p == f->EdGlo)
            f->PageControl->setCurrentWidget(f->Mant);
        Processa();
    }
    Idioma().TancaLlibreria();
}

INSTANTIATE_TEST_SUITE_P(Motors, FinestraKDARMFIncrustat, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);

}  // namespace
