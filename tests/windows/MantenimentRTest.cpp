// The record maintenance window over real databases: the postal-codes window on the shared
// texts database, and a customers window on the company, on every engine. Message boxes are
// answered from the test.
#include "EnObrirModal.h"
#include "RespostesMissatges.h"
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.ManCodPost.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>

using empresaprova::EmpresaProva;

namespace {

using Dialegs = RespostesMissatges;

// A customers window: numeric code, name, seller and holiday date.
class FinestraClients : public TZ72MANTRF {
public:
    FinestraClients(QWidget* owner, int codi, const tZ72Opcions& opcions) : TZ72MANTRF(owner, codi, opcions)
    {
        auto* dades = new TZ72MANTRF_B(this);
        dades->NomTaula = QStringLiteral("KDCLI");
        SetBackEnd(dades);
        Codi->CampTaula = QStringLiteral("C_NUMERO");
        Codi->SetTipus(tNumericPositiu);
        Descrip->CampTaula = QStringLiteral("C_EMPRESA");
        Venedor = new tZ72Edit(PanellPrincipal);
        Venedor->setObjectName(QStringLiteral("Venedor"));
        Venedor->SetTipus(tNumeric);
        Venedor->CampTaula = QStringLiteral("C_NUM_VEN");
        Venedor->move(149, 76);
        Vacances = new tZ72Edit(PanellPrincipal);
        Vacances->setObjectName(QStringLiteral("Vacances"));
        Vacances->SetTipus(tData);
        Vacances->CampTaula = QStringLiteral("C_FINI_VAC");
        Vacances->move(149, 104);
    }
    tZ72Edit* Venedor;
    tZ72Edit* Vacances;

protected:
    void FormCreate() override
    {
        TZ72MANTRF::FormCreate();
        PosaUltimControl(Vacances);
    }
};

// Builds, opens and shows a window, active, with its tables open.
template <class T>
T* ObreFinestra(int codi)
{
    auto* f = new T(nullptr, codi, tZ72Opcions());
    f->ExecutaFormCreate();
    f->resize(1024, 720);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    tZ72MissatgeEvent obra(WM_ObraTaules);
    QCoreApplication::sendEvent(f, &obra);
    QCoreApplication::processEvents();
    return f;
}


// Types a code and presses Enter.
void EscriuCodi(TZ72MANTRF* f, const QString& codi)
{
    f->Codi->setFocus();
    Processa();
    f->Codi->setText(codi);
    QTest::keyClick(f->Codi, Qt::Key_Return);
    Processa();
}

// Focuses an editor of a shown record and types a new value.
void Escriu(tZ72Edit* e, const QString& text)
{
    e->setFocus();
    Processa();
    e->setText(text);
    Processa();
}

class MantenimentR : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        // The texts database may be shared by other tests: these codes are ours alone.
        ExecutaTextos(QStringLiteral("DELETE FROM CODPOST WHERE C_CODPOSTA LIKE '97%'"));
        for (const auto& [codi, poblacio] : {std::pair{"97001", "QWZ ALFA"}, {"97002", "QWZ BETA"}, {"97003", "QWZ GAMMA"}})
            ExecutaTextos(QStringLiteral("INSERT INTO CODPOST (C_CODPOSTA, C_POBLACIO) VALUES (:C, :P)"),
                          {{QStringLiteral("C"), QString::fromLatin1(codi)}, {QStringLiteral("P"), QString::fromLatin1(poblacio)}});
    }
    void TearDown() override
    {
        delete finestra.data();
        Processa();
        if (context.ConnexioTextesiAnnexes().Connected()) {
            context.ConnexioTextesiAnnexes().ExecSQL(QStringLiteral("DELETE FROM CODPOST WHERE C_CODPOSTA LIKE '97%'"));
            context.ConnexioTextesiAnnexes().Commit();
        }
        altre.reset();
        SetConsultaNivellAcces(nullptr);
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }

    void ExecutaTextos(const QString& sql, const QVariantMap& parametres = {})
    {
        dal::Connection& c = context.ConnexioTextesiAnnexes();
        ASSERT_TRUE(c.ExecSQL(sql, parametres)) << sql.toStdString() << ": " << c.LastError().message.toStdString();
        c.Commit();
    }
    // The town of a postal code; null when there is none, "2 rows" style counts via Nombre.
    QVariant Poblacio(const QString& codi)
    {
        dal::Query q(context.ConnexioTextesiAnnexes(), QStringLiteral("SELECT C_POBLACIO FROM CODPOST WHERE C_CODPOSTA = :C"));
        q.SetParam(QStringLiteral("C"), codi);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        const QVariant v = q.Eof() ? QVariant() : QVariant(q.Value(0).toString().trimmed());
        q.Close();
        context.ConnexioTextesiAnnexes().Commit();
        return v;
    }
    int Nombre(const QString& codi)
    {
        dal::Query q(context.ConnexioTextesiAnnexes(), QStringLiteral("SELECT COUNT(*) FROM CODPOST WHERE C_CODPOSTA = :C"));
        q.SetParam(QStringLiteral("C"), codi);
        EXPECT_TRUE(q.Open());
        const int n = q.Value(0).toInt();
        q.Close();
        context.ConnexioTextesiAnnexes().Commit();
        return n;
    }
    // A second workstation on a database of the test.
    dal::Connection& Altre(dal::Connection& de)
    {
        altre = std::make_unique<dal::Connection>();
        altre->Params() = de.Params();
        EXPECT_TRUE(altre->Open()) << altre->LastError().message.toStdString();
        return *altre;
    }

    TZ72ManCodPostF* ObreCodisPostals()
    {
        auto* f = ObreFinestra<TZ72ManCodPostF>(OperacioCodisPostals);
        finestra = f;
        return f;
    }
    FinestraClients* ObreClients()
    {
        const int numTaula = context.QuinaTaulaEs(QStringLiteral("KDCLI"));
        Executa(QStringLiteral("DELETE FROM KDCLI"));
        CreaVenedorZero();
        for (const auto& [codi, nom] : {std::pair{1, "ALFA"}, {2, "BETA"}, {3, "GAMMA"}}) {
            EXPECT_TRUE(CreaRegistrePerDefecte(numTaula, QString::number(codi)));
            Executa(QStringLiteral("UPDATE KDCLI SET C_EMPRESA = :N WHERE C_NUMERO = :C"),
                    {{QStringLiteral("N"), QString::fromUtf8(nom)}, {QStringLiteral("C"), codi}});
        }
        auto* f = ObreFinestra<FinestraClients>(9000);
        finestra = f;
        return f;
    }

    QPointer<TZ72MANTRF> finestra;
    std::unique_ptr<dal::Connection> altre;
};

}  // namespace

TEST_P(MantenimentR, CodiExistentEsMostraIElConfirmarBuidaALaSegona)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(QApplication::focusWidget(), f->Codi);
    EscriuCodi(f, QStringLiteral("97002"));
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Descrip->text(), QStringLiteral("QWZ BETA"));
    EXPECT_EQ(f->Posicio(), poMRBotons);
    EXPECT_EQ(QApplication::focusWidget(), f->BotoINT);
    EXPECT_FALSE(f->Codi->isEnabled());
    // The first confirm right after the code keeps the record; the second clears the window.
    f->BotoINTClick();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Descrip->text(), QStringLiteral("QWZ BETA"));
    f->BotoINTClick();
    Processa();
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_TRUE(f->Descrip->text().isEmpty());
    EXPECT_TRUE(f->Codi->isEnabled());
    // Enter on an empty code does nothing.
    EscriuCodi(f, QString());
    EXPECT_EQ(f->Estat(), etBuit);
}

TEST_P(MantenimentR, CodiNouEsCreaAlMomentIEsBorraSiNoSOmple)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    EscriuCodi(f, QStringLiteral("97009"));
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(Nombre(QStringLiteral("97009")), 1);  // created at once
    EXPECT_EQ(QApplication::focusWidget(), f->Descrip);
    // Filled in and finished with Enter on the last editor: saved, town and all.
    f->Descrip->setText(QStringLiteral("QWZ NUEVA"));
    QTest::keyClick(f->Descrip, Qt::Key_Return);
    Processa();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(Poblacio(QStringLiteral("97009")), QStringLiteral("QWZ NUEVA"));
    EXPECT_EQ(Nombre(QStringLiteral("97009")), 1);

    // A new code left untouched: Backspace in the empty town cancels and deletes it.
    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    EscriuCodi(f, QStringLiteral("97008"));
    ASSERT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(Nombre(QStringLiteral("97008")), 1);
    QTest::keyClick(f->Descrip, Qt::Key_Backspace);
    Processa();
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(Nombre(QStringLiteral("97008")), 0);
}

TEST_P(MantenimentR, NavegaIPreguntaAbansDeDeixarUnRegistreModificat)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    EscriuCodi(f, QStringLiteral("97001"));
    f->BotoSEGUENT->click();
    Processa();
    EXPECT_EQ(f->Codi->text(), QStringLiteral("97002"));
    f->BotoANTERIOR->click();
    Processa();
    EXPECT_EQ(f->Codi->text(), QStringLiteral("97001"));

    Escriu(f->Descrip, QStringLiteral("QWZ ALFA BIS"));
    EXPECT_EQ(f->Estat(), etModificant);
    {
        // No leaves the window on the record with its changes.
        Dialegs d({QStringLiteral("No")});
        f->BotoSeguentClick();
        Processa();
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_EQ(f->Codi->text(), QStringLiteral("97001"));
    EXPECT_EQ(f->Descrip->text(), QStringLiteral("QWZ ALFA BIS"));
    EXPECT_EQ(Poblacio(QStringLiteral("97001")), QStringLiteral("QWZ ALFA"));
    {
        Dialegs d({QStringLiteral("Si")});
        f->BotoSeguentClick();
        Processa();
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_EQ(Poblacio(QStringLiteral("97001")), QStringLiteral("QWZ ALFA BIS"));
    EXPECT_EQ(f->Codi->text(), QStringLiteral("97002"));
    EXPECT_EQ(f->Estat(), etMostra);
}

TEST_P(MantenimentR, InsertaCopiaIEsborra)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    EscriuCodi(f, QStringLiteral("97003"));
    ASSERT_TRUE(f->BotoINS->isEnabled());
    f->BotoINS->click();
    Processa();
    EXPECT_EQ(f->Estat(), etAltaPerReferencia);
    EXPECT_TRUE(f->Codi->isEnabled());
    EscriuCodi(f, QStringLiteral("97004"));
    EXPECT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(Poblacio(QStringLiteral("97004")), QStringLiteral("QWZ GAMMA"));  // the copy
    EXPECT_EQ(Poblacio(QStringLiteral("97003")), QStringLiteral("QWZ GAMMA"));
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(f->Estat(), etMostra);

    // Delete: No keeps it, Yes deletes it and shows a neighbour.
    {
        Dialegs d({QStringLiteral("No")});
        f->BotoSUPClick();
    }
    EXPECT_EQ(Nombre(QStringLiteral("97004")), 1);
    {
        Dialegs d({QStringLiteral("Si")});
        f->BotoSUPClick();
        Processa();
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_EQ(Nombre(QStringLiteral("97004")), 0);
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_NE(f->Codi->text(), QStringLiteral("97004"));
}

TEST_P(MantenimentR, DesfaElCampIGravaEnTancarAmbPregunta)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    EscriuCodi(f, QStringLiteral("97001"));
    Escriu(f->Descrip, QStringLiteral("QWZ OTRA"));
    ASSERT_EQ(f->Estat(), etModificant);
    EXPECT_TRUE(f->BotoINI->isEnabled());
    f->BotoINIClick();  // undo the focused field
    EXPECT_EQ(f->Descrip->text(), QStringLiteral("QWZ ALFA"));

    f->Descrip->setText(QStringLiteral("QWZ AL CERRAR"));
    {
        // Cancel keeps the window open with the changes.
        Dialegs d({QStringLiteral("Cancelar")});
        f->close();
        Processa();
        EXPECT_EQ(d.Textos.size(), 1);
    }
    ASSERT_TRUE(finestra);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Poblacio(QStringLiteral("97001")), QStringLiteral("QWZ ALFA"));
    {
        Dialegs d({QStringLiteral("Si")});
        f->close();
        Processa();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(finestra);
    EXPECT_EQ(Poblacio(QStringLiteral("97001")), QStringLiteral("QWZ AL CERRAR"));
}

TEST_P(MantenimentR, BotonsSegonsEstat)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    struct Esperat {
        const char* estat;
        bool codi, ini, fin, ins, sup, ant, sig, intro, esc, config;
        int tagIni, tagFin;
    };
    auto comprova = [&](const Esperat& e) {
        SCOPED_TRACE(e.estat);
        EXPECT_EQ(f->Codi->isEnabled(), e.codi);
        EXPECT_EQ(f->BotoINI->isEnabled(), e.ini);
        EXPECT_EQ(f->BotoFIN->isEnabled(), e.fin);
        EXPECT_EQ(f->BotoINS->isEnabled(), e.ins);
        EXPECT_EQ(f->BotoSUP->isEnabled(), e.sup);
        EXPECT_EQ(f->BotoANTERIOR->isEnabled(), e.ant);
        EXPECT_EQ(f->BotoSEGUENT->isEnabled(), e.sig);
        EXPECT_EQ(f->BotoINT->isEnabled(), e.intro);
        EXPECT_EQ(f->BotoESC->isEnabled(), e.esc);
        EXPECT_EQ(f->BotoConfig->isEnabled(), e.config);
        EXPECT_EQ(DonaTag(f->BotoINI), e.tagIni);
        EXPECT_EQ(DonaTag(f->BotoFIN), e.tagFin);
        // The global-edit page can be chosen while no record is shown.
        EXPECT_EQ(f->PageControl->isTabEnabled(f->PageControl->indexOf(f->EdGlo)), f->Estat() == etBuit);
        EXPECT_FALSE(f->BotoF4->isEnabled());
    };
    //                 state              codi   ini    fin    ins    sup    ant    sig    int    esc    config ini   fin
    comprova(Esperat{"empty, on code", true, true, true, false, false, false, false, false, true, false, 5017, 5019});
    EscriuCodi(f, QStringLiteral("97002"));
    comprova(Esperat{"shown", false, true, true, true, true, true, true, true, true, true, 5014, 5020});
    Escriu(f->Descrip, QStringLiteral("QWZ X"));
    comprova(Esperat{"modifying", false, true, true, false, false, false, false, true, false, false, 5016, 5018});
    f->BotoFINClick();
    Processa();
    f->BotoINSClick();
    Processa();
    comprova(Esperat{"insert by reference", true, true, true, false, false, false, false, true, false, false, 5015, 5018});
    EscriuCodi(f, QStringLiteral("97005"));
    comprova(Esperat{"new record", false, true, true, false, false, false, false, true, false, false, 5015, 5018});
    EXPECT_TRUE(f->BotoF3->isEnabled() == false);
}

TEST_P(MantenimentR, EsborratPerUnAltreUsuariNoEsTornaACrearSenseDemanarho)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    EscriuCodi(f, QStringLiteral("97002"));
    Escriu(f->Descrip, QStringLiteral("QWZ MIA"));
    dal::Connection& a = Altre(context.ConnexioTextesiAnnexes());
    ASSERT_TRUE(a.ExecSQL(QStringLiteral("DELETE FROM CODPOST WHERE C_CODPOSTA = '97002'")));
    a.Commit();
    {
        // The user is told and lets it go: nothing is created again.
        Dialegs d({QStringLiteral("No")});
        f->BotoFINClick();
        Processa();
        ASSERT_EQ(d.Textos.size(), 1);
        EXPECT_TRUE(d.Textos.first().contains(QStringLiteral("borrado"))) << d.Textos.join(u'|').toStdString();
    }
    EXPECT_EQ(Nombre(QStringLiteral("97002")), 0);
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(Poblacio(QStringLiteral("97001")), QStringLiteral("QWZ ALFA"));
    EXPECT_EQ(Poblacio(QStringLiteral("97003")), QStringLiteral("QWZ GAMMA"));

    // Again, and this time the user asks to create it with his data.
    EscriuCodi(f, QStringLiteral("97003"));
    Escriu(f->Descrip, QStringLiteral("QWZ MIA"));
    ASSERT_TRUE(a.ExecSQL(QStringLiteral("DELETE FROM CODPOST WHERE C_CODPOSTA = '97003'")));
    a.Commit();
    {
        Dialegs d({QStringLiteral("Si")});
        f->BotoFINClick();
        Processa();
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_EQ(Poblacio(QStringLiteral("97003")), QStringLiteral("QWZ MIA"));
    EXPECT_EQ(f->Estat(), etMostra);
}

TEST_P(MantenimentR, EsborrarUnRegistreQueUnAltreJaHaTretAvisa)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    EscriuCodi(f, QStringLiteral("97003"));
    dal::Connection& a = Altre(context.ConnexioTextesiAnnexes());
    ASSERT_TRUE(a.ExecSQL(QStringLiteral("DELETE FROM CODPOST WHERE C_CODPOSTA = '97003'")));
    a.Commit();
    Dialegs d({QStringLiteral("Si"), QStringLiteral("Aceptar")});
    f->BotoSUPClick();
    Processa();
    ASSERT_EQ(d.Textos.size(), 2);
    EXPECT_TRUE(d.Textos.at(1).contains(QStringLiteral("No se ha borrado"))) << d.Textos.join(u'|').toStdString();
    EXPECT_EQ(Poblacio(QStringLiteral("97002")), QStringLiteral("QWZ BETA"));
}

TEST_P(MantenimentR, BuscaPerExemple)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    {
        // Without criteria F3 opens the search window over the table; closed, nothing moves.
        EnObrir<QDialog> cerca([](QDialog* w) { w->reject(); });
        f->BotoF3Click();
        EXPECT_TRUE(cerca.Fet());
    }
    f->Descrip->setText(QStringLiteral("QWZ B*"));
    f->BotoF3Click();
    Processa();
    EXPECT_TRUE(f->BuscantSequencial);
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Codi->text(), QStringLiteral("97002"));
    EXPECT_TRUE(f->ImatgeProcesEnCurs->isVisible());
    {
        Dialegs d({QStringLiteral("Aceptar")});
        f->BotoSeguentClick();  // the only match: the end of the search is told
        EXPECT_EQ(d.Textos.size(), 1);
    }
    f->BotoF3Click();  // F3 ends the search on the record shown
    EXPECT_FALSE(f->BuscantSequencial);
    EXPECT_EQ(f->Codi->text(), QStringLiteral("97002"));
    f->BotoSeguentClick();
    Processa();
    EXPECT_EQ(f->Codi->text(), QStringLiteral("97003"));

    f->BotoINTClick();
    f->BotoINTClick();
    Processa();
    ASSERT_EQ(f->Estat(), etBuit);
    f->Descrip->setText(QStringLiteral("QWZ NADA*"));
    {
        Dialegs d({QStringLiteral("Aceptar")});
        f->BotoF3Click();
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_FALSE(f->BuscantSequencial);
}

TEST_P(MantenimentR, CanviatPerUnAltreUsuariNoPerdElQueSHaEscrit)
{
    FinestraClients* f = ObreClients();
    EscriuCodi(f, QStringLiteral("2"));
    ASSERT_EQ(f->Estat(), etMostra);
    Escriu(f->Descrip, QStringLiteral("MIO"));
    dal::Connection& a = Altre(Empresa());
    ASSERT_TRUE(a.ExecSQL(QStringLiteral("UPDATE KDCLI SET C_EMPRESA = 'DEL OTRO' WHERE C_NUMERO = 2")));
    a.Commit();
    auto nom = [&] { return Valor(QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO = 2")).toString().trimmed(); };
    {
        // Cancel: the user goes on editing, his text intact.
        Dialegs d({QStringLiteral("Cancelar")});
        f->BotoFINClick();
        Processa();
        ASSERT_EQ(d.Textos.size(), 1);
        EXPECT_TRUE(d.Textos.first().contains(QStringLiteral("C_EMPRESA"))) << d.Textos.join(u'|').toStdString();
    }
    EXPECT_EQ(f->Descrip->text(), QStringLiteral("MIO"));
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_EQ(nom(), QStringLiteral("DEL OTRO"));
    {
        // Yes: his version is written over the other's.
        Dialegs d({QStringLiteral("Si")});
        f->BotoFINClick();
        Processa();
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_EQ(nom(), QStringLiteral("MIO"));
    EXPECT_EQ(f->Estat(), etMostra);

    // No: the other user's version is shown.
    Escriu(f->Descrip, QStringLiteral("OTRA VEZ MIO"));
    ASSERT_TRUE(a.ExecSQL(QStringLiteral("UPDATE KDCLI SET C_EMPRESA = 'OTRO 2' WHERE C_NUMERO = 2")));
    a.Commit();
    {
        Dialegs d({QStringLiteral("No")});
        f->BotoFINClick();
        Processa();
    }
    EXPECT_EQ(f->Descrip->text(), QStringLiteral("OTRO 2"));
    EXPECT_EQ(nom(), QStringLiteral("OTRO 2"));
}

TEST_P(MantenimentR, DataIncorrectaEsRebutjaAmbMissatge)
{
    FinestraClients* f = ObreClients();
    EscriuCodi(f, QStringLiteral("1"));
    Escriu(f->Descrip, QStringLiteral("ALFA 2"));
    f->Vacances->setText(QStringLiteral("31/02/26"));
    {
        Dialegs d({QStringLiteral("Aceptar")});
        f->BotoFINClick();
        Processa();
        ASSERT_EQ(d.Textos.size(), 1);
        EXPECT_FALSE(d.Textos.first().trimmed().isEmpty());
    }
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_TRUE(Valor(QStringLiteral("SELECT C_FINI_VAC FROM KDCLI WHERE C_NUMERO = 1")).isNull());
    EXPECT_EQ(Valor(QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO = 1")).toString().trimmed(),
              QStringLiteral("ALFA"));
    // Corrected, it saves.
    f->Vacances->setText(QStringLiteral("15/08/26"));
    f->BotoFINClick();
    Processa();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(Valor(QStringLiteral("SELECT C_FINI_VAC FROM KDCLI WHERE C_NUMERO = 1")).toDate(), QDate(2026, 8, 15));
}

TEST_P(MantenimentR, ClauForanaEnCrearNoBuidaElCamp)
{
    FinestraClients* f = ObreClients();
    EscriuCodi(f, QStringLiteral("1"));
    f->BotoINSClick();
    Processa();
    f->Venedor->setText(QStringLiteral("99"));  // no seller 99
    {
        Dialegs d({QStringLiteral("Aceptar")});
        EscriuCodi(f, QStringLiteral("10"));
        EXPECT_EQ(d.Textos.size(), 1);
    }
    EXPECT_EQ(f->Venedor->text(), QStringLiteral("99"));
    EXPECT_EQ(f->Estat(), etAltaPerReferencia);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO = 10")).toInt(), 0);
}

TEST_P(MantenimentR, SenseAccesNoSObreLaTaula)
{
    SetConsultaNivellAcces([](int) { return AcNingun; });
    auto* f = new TZ72ManCodPostF(nullptr, OperacioCodisPostals, tZ72Opcions());
    finestra = f;
    f->ExecutaFormCreate();
    f->show();
    tZ72MissatgeEvent obra(WM_ObraTaules);
    QCoreApplication::sendEvent(f, &obra);
    ASSERT_TRUE(f->BackEnd());
    EXPECT_FALSE(f->BackEnd()->Taula);
    EXPECT_TRUE(f->CodiKeyDown(Qt::Key_Return));  // nothing happens without the table
    Processa();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(finestra);  // the window closed itself
}

// Pictures of the window, taken once.
class MantenimentRIncrustat : public MantenimentR {};

TEST_P(MantenimentRIncrustat, Captura)
{
    TZ72ManCodPostF* f = ObreCodisPostals();
    f->resize(1024, 768);
    Processa();
    QDir().mkpath(QStringLiteral("/tmp/mantwin"));
    EXPECT_TRUE(f->grab().save(QStringLiteral("/tmp/mantwin/codpost-buit.png")));
    EscriuCodi(f, QStringLiteral("97002"));
    EXPECT_TRUE(f->grab().save(QStringLiteral("/tmp/mantwin/codpost-mostra.png")));
    Escriu(f->Descrip, QStringLiteral("QWZ X"));
    EXPECT_TRUE(f->grab().save(QStringLiteral("/tmp/mantwin/codpost-modificant.png")));
}

// Sessions ended by a data server: on the servers only.
class MantenimentRServidors : public MantenimentR {};

// The server ends the window's session just before a save (an administrator's KILL, the attachment removed
// from the monitoring tables). The postal codes live in the texts database, which the session's reconnect
// offer does not reopen: the loss is said as such with the record not saved, nothing is taken for done, and
// the town typed stays in the window to be saved again once connected.
TEST_P(MantenimentRServidors, UnaConnexioPerdudaAlDesarEsDiuIElRegistreEsQuedaALaFinestra)
{
    int ofertes = 0;
    GLOB().OnOfereixReconnexioDesant = [&](const QString&, bool, QString*) { return ++ofertes, true; };
    TZ72ManCodPostF* f = ObreCodisPostals();
    EscriuCodi(f, QStringLiteral("97002"));
    ASSERT_EQ(f->Estat(), etMostra);
    Escriu(f->Descrip, QStringLiteral("QWZ PERDUDA"));
    dal::Connection& victima = context.ConnexioTextesiAnnexes();
    dal::Connection& vigia = Altre(victima);
    ASSERT_NO_FATAL_FAILURE(empresaprova::AcabaSessio(vigia, victima));
    {
        Dialegs d({QStringLiteral("Aceptar")});
        f->BotoFINClick();
        Processa();
        const QString dit = d.Textos.join('|');
        ASSERT_EQ(d.Textos.size(), 1) << dit.toStdString();
        EXPECT_TRUE(dit.contains("Se ha perdido la conexión con el servidor de datos")) << dit.toStdString();
        EXPECT_TRUE(dit.contains("el registro 97002 de " + f->windowTitle() + " no se ha guardado")) << dit.toStdString();
    }
    EXPECT_EQ(ofertes, 0);
    EXPECT_EQ(f->Descrip->text(), QStringLiteral("QWZ PERDUDA"));
    {
        dal::Query q(vigia, "SELECT C_POBLACIO FROM CODPOST WHERE C_CODPOSTA = '97002'");
        ASSERT_TRUE(q.Open());
        EXPECT_EQ(q.Value(0).toString().trimmed(), QStringLiteral("QWZ BETA"));
    }
    vigia.Commit();
    // Connected again: the same record saved again is stored.
    context.TancaBDTextesiAnnexes();
    ASSERT_TRUE(context.ObraBDTextesiAnnexes());
    {
        Dialegs d;
        f->BotoFINClick();
        Processa();
        EXPECT_TRUE(d.Textos.isEmpty()) << d.Textos.join('|').toStdString();
    }
    EXPECT_EQ(Poblacio(QStringLiteral("97002")), QStringLiteral("QWZ PERDUDA"));
    GLOB().OnOfereixReconnexioDesant = nullptr;
}

// An engine refusal of another kind (here a check of the table) is said, the record stays in the
// window as typed and nothing is stored.
TEST_P(MantenimentR, UnaAltraFallaDelMotorEsDiuINoEsGrava)
{
    Executa(QStringLiteral("ALTER TABLE KDCLI ADD CONSTRAINT CHK_PROVA_NOM CHECK (C_EMPRESA <> 'PROHIBIDO')"));
    FinestraClients* f = ObreClients();
    EscriuCodi(f, QStringLiteral("2"));
    ASSERT_EQ(f->Estat(), etMostra);
    Escriu(f->Descrip, QStringLiteral("PROHIBIDO"));
    {
        Dialegs d({QStringLiteral("Aceptar")});
        f->BotoFINClick();
        Processa();
        ASSERT_EQ(d.Textos.size(), 1);
        EXPECT_FALSE(d.Textos.first().trimmed().isEmpty());
    }
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_EQ(f->Descrip->text(), QStringLiteral("PROHIBIDO"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO = 2")).toString().trimmed(),
              QStringLiteral("BETA"));
}

EMPRESA_PROVA_MOTORS(MantenimentR);
EMPRESA_PROVA_NOMES(MantenimentRIncrustat, empresaprova::Motor::FirebirdIncrustat);
EMPRESA_PROVA_NOMES(MantenimentRServidors, empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL);

// Editing a record that another workstation (here another lock object of this one) is editing:
// the user is told who holds it when he enters a field, the record stays shown only and its fields
// take no typing, a save is refused; once the other lets it go, editing takes the lock, shows the
// record as the other left it stored, and saves; the lock goes with the end of the editing.
TEST_P(MantenimentR, UnRegistreQueUnAltreEditaNoEsModificaIEsDiuQuiElTe)
{
    FinestraClients* f = ObreClients();
    auto altreLloc = std::make_unique<tZ72BDLock>();
    ASSERT_TRUE(altreLloc->Get_Lock(tZ72MantMDI_B::IdBloqueigRegistre(QStringLiteral("KDCLI"), {2}), tZ72BD_Empresa,
                                    QStringLiteral("PEPA")));
    auto nom = [&] { return Valor(QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO = 2")).toString().trimmed(); };
    EscriuCodi(f, QStringLiteral("2"));
    ASSERT_EQ(f->Estat(), etMostra);
    {
        // The field entered to type into it: refused, naming the holder.
        Dialegs d({QStringLiteral("Aceptar")}, QStringLiteral("Aceptar"));
        f->Descrip->setFocus();
        Processa();
        QTest::keyClicks(f->Descrip, QStringLiteral("MIO"));
        Processa();
        ASSERT_GE(d.Textos.size(), 1);
        EXPECT_TRUE(d.Textos.first().contains(QStringLiteral("el usuario PEPA"))) << d.Textos.join(u'|').toStdString();
        EXPECT_EQ(d.Textos.size(), 1) << d.Textos.join(u'|').toStdString();
    }
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(f->BackEnd()->RegistreBloquejat());
    // What is typed is not taken: the record shows as stored; the code may still be typed (another
    // record).
    EXPECT_TRUE(f->Descrip->isReadOnly());
    EXPECT_FALSE(f->Codi->isReadOnly());
    EXPECT_EQ(f->Descrip->text().trimmed(), QStringLiteral("BETA"));
    QTest::keyClicks(f->Descrip, QStringLiteral("XX"));
    EXPECT_EQ(f->Descrip->text().trimmed(), QStringLiteral("BETA"));
    {
        // A save of what was typed all the same is refused, with the same words.
        Dialegs d({}, QStringLiteral("Aceptar"));
        f->Descrip->setText(QStringLiteral("MIO"));
        EXPECT_NE(f->GravaModificacions(false, false), mrYes);
        Processa();
        ASSERT_GE(d.Textos.size(), 1);
        EXPECT_TRUE(d.Textos.last().contains(QStringLiteral("PEPA"))) << d.Textos.join(u'|').toStdString();
    }
    EXPECT_EQ(nom(), QStringLiteral("BETA"));

    // The other workstation stores its change and lets the record go: editing takes the lock and
    // shows the record as stored now, the save writes, the lock goes.
    Executa(QStringLiteral("UPDATE KDCLI SET C_EMPRESA = 'OTRO' WHERE C_NUMERO = 2"));
    altreLloc.reset();
    // Back at the window after the messages, on the bar.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->BotoINT->setFocus();
    Processa();
    {
        Dialegs d({}, QStringLiteral("Aceptar"));
        f->Descrip->setFocus();
        Processa();
        EXPECT_TRUE(d.Textos.isEmpty()) << d.Textos.join(u'|').toStdString();
        EXPECT_FALSE(f->Descrip->isReadOnly());
        EXPECT_EQ(f->Descrip->text().trimmed(), QStringLiteral("OTRO"));
        Escriu(f->Descrip, QStringLiteral("MIO"));
        EXPECT_TRUE(d.Textos.isEmpty()) << d.Textos.join(u'|').toStdString();
    }
    EXPECT_EQ(f->Estat(), etModificant);
    EXPECT_TRUE(f->BackEnd()->RegistreBloquejat());
    tZ72BDLock mentre;
    EXPECT_FALSE(mentre.Get_Lock(tZ72MantMDI_B::IdBloqueigRegistre(QStringLiteral("KDCLI"), {2}), tZ72BD_Empresa,
                                 QStringLiteral("JUAN")));
    {
        Dialegs d({}, QStringLiteral("Si"));
        f->BotoFINClick();
        Processa();
    }
    EXPECT_EQ(nom(), QStringLiteral("MIO"));
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(f->BackEnd()->RegistreBloquejat());
    EXPECT_TRUE(mentre.Get_Lock(tZ72MantMDI_B::IdBloqueigRegistre(QStringLiteral("KDCLI"), {2}), tZ72BD_Empresa,
                                QStringLiteral("JUAN")));
}
