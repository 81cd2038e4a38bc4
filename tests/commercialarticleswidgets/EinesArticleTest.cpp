// The article tools over a company of each engine: the size and colour grid of a model (existing
// articles fixed, missing ones ticked and created, the room a base code leaves, ticking all at
// once, undoing, a creation that fails reported) and the bulk price update process (a typed value
// checked when typed, the confirmation naming what changes, declining changing nothing, a failure
// never reported as done); both opened from the article window's buttons.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "KD.Operacions.MantenimentART.h"
#include "KD.Tractaments.Articles.KDTCCR.h"
#include "KD.Tractaments.Articles.NovaTallaColor.h"
#include "KD.Tractaments.KDARAP.h"
#include "KD.Tractaments.KDARAP.Proces.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

using empresaprova::EmpresaProva;

namespace {

class EinesArticle : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Opcions("I_TALL_COL='S', I_OTALL='S|M|L', I_OCOL='AZUL|ROJO', I_PREC_ESP='S', I_DEC_PREC=2");
        Article("CAMISA");
        Article("CAMISA S AZUL");
    }
    void TearDown() override
    {
        delete finestra.data();
        Processa();
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    void Opcions(const QString& assignacions)
    {
        Executa("UPDATE KDINI SET " + assignacions);
        context.RefrescaValorsTaulaINI();
    }
    void Article(const QString& codi)
    {
        Executa("INSERT INTO KDART (A_CODIGO, A_OTALLCOL, A_DESCRIP) VALUES (:C, :C, 'D')", {{"C", codi}});
    }
    bool Existeix(const QString& codi)
    {
        return Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO = :C", {{"C", codi}}).toInt() == 1;
    }
    TKDCTCR* ObreReixa(const QString& codi)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio("Codi", codi);
        o.fPosaValorOpcio("Descripcio", "Camisa");
        auto* f = new TKDCTCR(nullptr, 21016, o);
        f->ExecutaFormCreate();
        f->show();
        Processa();
        finestra = f;
        return f;
    }
    // "colour:cells" rows of the grid's size columns.
    static QStringList Files(TKDCTCR* f)
    {
        QStringList files;
        for (int r = 0; r < f->Reixa->RowCount(); ++r) {
            QStringList c;
            for (int k = 1; k <= f->fTalles.size(); ++k)
                c << f->Reixa->Cells(k, r);
            files << f->Reixa->Cells(0, r) + ":" + c.join(u',');
        }
        return files;
    }
    QPointer<QWidget> finestra;
};

TEST_P(EinesArticle, GridTicksTheMissingCombinationsAndCreatesThem)
{
    TKDCTCR* f = ObreReixa("CAMISA");
    EXPECT_EQ(f->fTalles, QStringList({"S", "M", "L"}));
    EXPECT_EQ(Files(f), QStringList({"AZUL:1,0,0", "ROJO:0,0,0"}));
    EXPECT_EQ(f->fArticles, QStringList({"CAMISA S AZUL"}));
    EXPECT_FALSE(f->CeldaEditable(1, 0));  // exists: fixed
    EXPECT_TRUE(f->CeldaEditable(2, 0));

    // A click on the existing article leaves it; on a missing one ticks it; the button ticks the
    // current cell.
    f->ReixaMouseDown(1, 0);
    f->ReixaMouseDown(2, 0);
    f->Reixa->Posiciona(3, 1);
    f->Boto2LinAClick(false);
    EXPECT_EQ(Files(f), QStringList({"AZUL:1,1,0", "ROJO:0,0,1"}));

    EXPECT_EQ(f->CreaArticlesMarcats(), 2);
    EXPECT_TRUE(f->ErrorsCreacio.isEmpty());
    EXPECT_TRUE(Existeix("CAMISA M AZUL"));
    EXPECT_TRUE(Existeix("CAMISA L ROJO"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO LIKE 'CAMISA %' AND A_CODIGO <> 'CAMISA'").toInt(), 3);

    // Opened again: the new ones are fixed and confirming without ticks creates nothing.
    delete f;
    f = ObreReixa("CAMISA M AZUL");
    EXPECT_EQ(f->fCodiBase, "CAMISA");
    EXPECT_EQ(Files(f), QStringList({"AZUL:1,1,0", "ROJO:0,0,1"}));
    EXPECT_EQ(f->CreaArticlesMarcats(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDART WHERE A_CODIGO LIKE 'CAMISA %' AND A_CODIGO <> 'CAMISA'").toInt(), 3);
}

TEST_P(EinesArticle, GridRoomTickAllUndoAndFailuresReported)
{
    // A base of 8 characters leaves 4: "S AZ" fits, "XL AZ" does not.
    Opcions("I_OTALL='S|XL', I_OCOL='AZ'");
    Article("ABCDEFGH");
    TKDCTCR* f = ObreReixa("ABCDEFGH");
    EXPECT_EQ(f->LongitudTallaiColorMax, 4);
    EXPECT_TRUE(f->CeldaEditable(1, 0));
    EXPECT_FALSE(f->CeldaEditable(2, 0));
    delete f;

    // Ctrl with the tick button: cells "0" are emptied, then all ticked.
    Opcions("I_OTALL='S|M|L', I_OCOL='AZUL|ROJO'");
    f = ObreReixa("CAMISA");
    f->Boto2LinAClick(true);
    EXPECT_EQ(Files(f), QStringList({"AZUL:1,,", "ROJO:,,"}));
    f->Boto2LinAClick(true);
    EXPECT_EQ(Files(f), QStringList({"AZUL:1,1,1", "ROJO:1,1,1"}));

    // The start button in the grid undoes every tick after a Yes, colours kept.
    {
        RespostesMissatges respostes({"Si"});
        f->SetPosicio(TKDCTCR::poARTC_Grid);
        f->BotoINIClick();
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    EXPECT_EQ(Files(f), QStringList({"AZUL:1,0,0", "ROJO:0,0,0"}));
    EXPECT_EQ(f->fPosicio, TKDCTCR::poARTC_Botons);
    delete f;

    // A model with neither parent nor children: the creation fails, is reported and nothing exists.
    f = ObreReixa("NADA");
    f->ReixaMouseDown(1, 0);
    {
        RespostesMissatges respostes({"Aceptar"});
        f->BotoINTClick();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.at(0).contains("NADA S AZUL")) << respostes.Textos.at(0).toStdString();
    }
    EXPECT_EQ(f->ErrorsCreacio.size(), 1);
    EXPECT_FALSE(Existeix("NADA S AZUL"));
}

TEST_P(EinesArticle, NewSizeInTheGridCreatesItsArticleButStaysOutOfTheCompanyList)
{
    TKDCTCR* f = ObreReixa("CAMISA");
    EnObrir<TKDTCCRT> talla([](TKDTCCRT* d) {
        d->TallaArt()->setText("X");
        d->BotoINTClick();
    });
    f->Boto2LinBClick();
    EXPECT_TRUE(talla.Fet());
    ASSERT_EQ(f->fTalles, QStringList({"S", "M", "L", "X"}));
    EXPECT_EQ(f->DarreraColumna, 4);
    f->ReixaMouseDown(4, 1);
    EXPECT_EQ(f->CreaArticlesMarcats(), 1);
    EXPECT_TRUE(Existeix("CAMISA X ROJO"));
    EXPECT_EQ(Valor("SELECT I_OTALL FROM KDINI").toString().trimmed(), "S|M|L");
}

TEST_P(EinesArticle, PriceUpdateChecksConfirmsAndNeverReportsDoneAfterAFailure)
{
    Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (3, 'S')");
    Executa("UPDATE KDART SET A_SECCION=3, A_P_VENTA1=10 WHERE A_CODIGO='CAMISA'");
    TKDARAPF def;
    // The choices of this product with special prices: suppliers, then customers.
    const tZ72LisrDefArrayObjecteFormulari preguntes = def.DefineixPreguntes(&context);
    const auto camp = std::find_if(preguntes.begin(), preguntes.end(), [](const auto& q) { return q.Name == "Campo"; });
    ASSERT_NE(camp, preguntes.end());
    EXPECT_EQ(camp->ValorsResultatRadiooCombo, "0$1$2$3$4$5$6");
    EXPECT_TRUE(camp->TexteLabelSenseTag.endsWith("$Precios especiales de proveedores$Precios especiales de clientes"))
        << camp->TexteLabelSenseTag.toStdString();
    EXPECT_TRUE(TexteConfirmacioActualitzacioPreus(capPreusEspecialsClients).contains("clientes"));
    EXPECT_TRUE(TexteConfirmacioActualitzacioPreus(capPreusEspecialsProveidors).contains("proveedores"));

    // A value that is not one expression is refused as it is typed.
    QWidget editor;
    editor.setObjectName("Valor_Proveedor");
    tZ72Opcions respostes;
    respostes.fPosaValorOpcio("Campo", capPreuVenda1);
    respostes.fPosaValorOpcio("Valor_Proveedor", "1; DELETE FROM KDART");
    QString missatge;
    tZ72Opcions canvis;
    EXPECT_FALSE(def.NotificacioCanviPregunta(&editor, &context, missatge, canvis, respostes));
    EXPECT_FALSE(missatge.isEmpty());
    respostes.fPosaValorOpcio("Valor_Proveedor", "+10%");
    EXPECT_TRUE(def.NotificacioCanviPregunta(&editor, &context, missatge, canvis, respostes));
    EXPECT_EQ(canvis.fBuscaValorOpcio("Valor").toString(), "+10%");

    auto preu = [this] {
        const QVariant v = Valor("SELECT A_P_VENTA1 FROM KDART WHERE A_CODIGO='CAMISA'");
        return v.value<Money>();
    };
    tZ72ParemetresProces p;
    p.Thread = &context;
    p.Opcions = respostes;
    p.Opcions.fPosaValorOpcio("Condiciones_Proveedor", "A_SECCION = 3");
    {
        // Declined: nothing changes.
        RespostesMissatges no({"No"});
        def.ExecutaProces(p);
        ASSERT_EQ(no.Textos.size(), 1);
        EXPECT_TRUE(no.Textos.at(0).contains("Precio de venta 1")) << no.Textos.at(0).toStdString();
        EXPECT_EQ(p.Resultat, rp_Cancelat);
        EXPECT_EQ(preu(), TextAMonedaAmbPunt("10"));
    }
    {
        RespostesMissatges si({"Si"}, "Aceptar");
        def.ExecutaProces(p);
        EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
        EXPECT_EQ(preu(), TextAMonedaAmbPunt("11"));
        EXPECT_TRUE(TexteOId(p.DialegDescripcio).startsWith("Precios actualizados"));
    }
    {
        // Every price from the sections, one of which the engine refuses: nothing changes and
        // the message says so.
        Executa("UPDATE KDSEC SET S_FOR_PV1='A_P_VENTA1 * 100000000000000' WHERE S_NUMERO=3");
        RespostesMissatges si({"Si"}, "Aceptar");
        p.Opcions.fPosaValorOpcio("Campo", capTotsPreus);
        def.ExecutaProces(p);
        EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
        const QString text = TexteOId(p.DialegDescripcio);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("No se ha actualizado ningún precio"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("Sección 3"))) << text.toStdString();
        EXPECT_EQ(preu(), TextAMonedaAmbPunt("11"));
    }
}

EMPRESA_PROVA_MOTORS(EinesArticle);

// The cases that depend on no engine run on the embedded one.
class EinesArticleIncrustat : public EinesArticle {};

TEST_P(EinesArticleIncrustat, TheArticleWindowsButtonsOpenTheTools)
{
    ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang")));
    const QString carpeta = qEnvironmentVariable("QUORVA_PICTURES");
    auto* f = new TKDARMF(nullptr, 21016, tZ72Opcions());
    finestra = f;
    f->ExecutaFormCreate();
    f->resize(1024, 720);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    tZ72MissatgeEvent obra(WM_ObraTaules);
    QCoreApplication::sendEvent(f, &obra);
    Processa();

    // Empty window: D opens the price update.
    f->RefrescaBotonera();
    ASSERT_TRUE(f->Boto2LinD->isVisible());
    EnObrir<QWidget> preus([&](QWidget* w) {
        if (!carpeta.isEmpty())
            w->grab().save(QDir(carpeta).filePath("KDARAPF.png"));
        static_cast<QDialog*>(w)->reject();
    });
    f->Boto2LinDClick();
    EXPECT_TRUE(preus.Fet());

    // An article shown: A opens its size and colour grid.
    f->Codi->setFocus();
    Processa();
    f->Codi->setText("CAMISA");
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
    f->RefrescaBotonera();
    ASSERT_TRUE(f->Boto2LinA->isEnabled());
    EnObrir<TKDCTCR> reixa([&](TKDCTCR* w) {
        EXPECT_EQ(w->fCodiBase, "CAMISA");
        EXPECT_EQ(w->fArticles, QStringList({"CAMISA S AZUL"}));
        if (!carpeta.isEmpty())
            w->grab().save(QDir(carpeta).filePath("KDCTCR.png"));
        w->reject();
    });
    f->Boto2LinAClick();
    EXPECT_TRUE(reixa.Fet());
    Idioma().TancaLlibreria();
}

INSTANTIATE_TEST_SUITE_P(Motors, EinesArticleIncrustat, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);

}  // namespace
