// The correspondence window's bar offscreen: F2 on the sending page by the focused field (the
// recipient's file, the spelling check), the printer set-up button, the page keys and the big
// letters of the two-line buttons; and the bar's texts in the language catalogue.
#include "EmpresaProva.h"
#include "TestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.Correspondencia.Estat.h"
#include "Z72.Operacions.Correspondencia.Textos.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.TextCatalogue.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using empresaprova::EmpresaProva;

namespace {

void Espera()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Stands for the main window: keeps the numbers and parameters of the messages posted to it.
class Principal : public QObject {
public:
    QList<QPair<int, QVariant>> Missatges;
    bool event(QEvent* e) override
    {
        if (e->type() < QEvent::User || e->type() >= QEvent::MaxUser)
            return QObject::event(e);
        auto* m = static_cast<tZ72MissatgeEvent*>(e);
        Missatges.append({m->Numero(), m->WParam});
        return true;
    }
};

class BarraCorrespondencia : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        ASSERT_TRUE(context.ObraBDCorrespondencia());
        context.ConnexioCorrespondencia().ExecSQL(L("DELETE FROM SPOOLER"));
        context.ConnexioCorrespondencia().Commit();
        GLOB().SetFinestraPrincipal(&fPrincipal);
        SetConsultaNivellAcces([this](int codi) { return fSenseAcces.contains(codi) ? AcNingun : AcTotal; });
        tZ72SpeedButton::OnExecutaOperacioPrograma = [this](int codi) { fOperacions << codi; };
        // The program's files with a button picture: a button links only to those.
        OnObteDefinicionsIconesBotonsPrograma = [] {
            return QList<tZ72DeficinioIcono>{{21012, 21032, 20}, {21014, 21034, 21}};
        };
        TZ72Correspondencia::OnMissatge = [](int, const QString&) { return 6; };
    }
    void TearDown() override
    {
        delete TZ72Correspondencia::Finestra();
        TZ72Correspondencia::OnMissatge = nullptr;
        tZ72SpeedButton::OnExecutaOperacioPrograma = nullptr;
        OnObteDefinicionsIconesBotonsPrograma = nullptr;
        tZ72InfoImpre::OnExecutaDialegConfig = nullptr;
        SetConsultaNivellAcces(nullptr);
        GLOB().SetFinestraPrincipal(nullptr);
        EmpresaProva::TearDown();
    }
    TZ72Correspondencia* Obre(int parAmplada = 1024, int parAlcada = 700)
    {
        TZ72Correspondencia::Envia(QString(), -1, QString(), QString(), {}, {});
        auto* f = TZ72Correspondencia::Finestra();
        f->resize(parAmplada, parAlcada);
        f->show();
        QApplication::setActiveWindow(f);
        Espera();
        return f;
    }
    static void Enfoca(QWidget* w)
    {
        w->setFocus();
        Espera();
    }
    // The operations asked of the main window, those that open files (the texts' ids left out:
    // every F2 button hands its text id on as well, and the main window has no entry for them).
    QList<int> Fitxers() const
    {
        QList<int> r;
        for (int codi : fOperacions)
            if (codi > 20000 && codi < 30000)
                r << codi;
        return r;
    }
    QList<QVariant> Correccions() const
    {
        QList<QVariant> r;
        for (const auto& m : fPrincipal.Missatges)
            if (m.first == WM_CorreccioOrtografica)
                r << m.second;
        return r;
    }
    void Captura(QWidget* w, const QString& nom)
    {
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(L("screens"));
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(nom + L(".png")));
    }
    Principal fPrincipal;
    QList<int> fOperacions;
    QList<int> fSenseAcces;
};

// F2 on the sending page: in the number, linked to the file of the recipient table (when it has
// one and the user may open it); in the message, the spelling check; elsewhere nothing.
TEST_P(BarraCorrespondencia, SendingPageF2FollowsTheFocusedField)
{
    auto* f = Obre();
    struct Cas {
        const char* Camp;  // "numero", "missatge", "asunto"
        const char* Taula;
        int SenseAcces;
        bool Enabled;
        int Tag, Enllac;
    } casos[] = {
        {"numero", "KDCLI", 0, true, 5003, 21014},
        {"numero", "KDVEN", 0, true, 5003, 21012},
        {"numero", "KDVEN", 21012, false, 5003, 21012},  // no access to the waiters' file
        {"numero", "KDLIN", 0, false, 5003, 0},          // a table without a file
        {"missatge", "KDCLI", 0, true, 5046, 0},
        {"asunto", "KDCLI", 0, false, 5004, 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.Camp) + " " + c.Taula);
        fSenseAcces = {c.SenseAcces};
        fOperacions.clear();
        fPrincipal.Missatges.clear();
        f->ConfiguraNumeroDestinatari(L(c.Taula));
        const QString camp = L(c.Camp);
        QWidget* w = camp == L("numero") ? static_cast<QWidget*>(f->ENumero)
                     : camp == L("missatge") ? static_cast<QWidget*>(f->EMissatge)
                                             : static_cast<QWidget*>(f->EAsunto);
        Enfoca(f->BotoINT);
        Enfoca(w);
        ASSERT_TRUE(w->hasFocus());
        EXPECT_TRUE(f->BotoF2->isVisible());
        EXPECT_EQ(f->BotoF2->isEnabled(), c.Enabled);
        EXPECT_EQ(DonaTag(f->BotoF2), c.Tag);
        EXPECT_EQ(f->BotoF2->TagNumEnllac(), c.Enllac);
        if (camp == L("missatge")) {
            EXPECT_EQ(f->BotoF2->TipusImatge(), tboto_F2_Corrector);
        }
        QTest::keyClick(w, Qt::Key_F2);
        Espera();
        EXPECT_EQ(Fitxers(), c.Enabled && c.Enllac ? QList<int>{c.Enllac} : QList<int>{});
        EXPECT_EQ(Correccions(), camp == L("missatge") ? QList<QVariant>{-3} : QList<QVariant>{});
        EXPECT_TRUE(w->hasFocus());
    }
    // The number's link stays behind on no other page: F2 there is the page's own.
    f->ConfiguraNumeroDestinatari(L("KDCLI"));
    Enfoca(f->ENumero);
    ASSERT_EQ(f->BotoF2->TagNumEnllac(), 21014);
    f->PageControl->setCurrentWidget(f->TabEstat);
    Espera();
    EXPECT_EQ(f->BotoF2->TagNumEnllac(), 0);
    EXPECT_EQ(DonaTag(f->BotoF2), 5035);
    fOperacions.clear();
    f->BotoF2->click();
    EXPECT_TRUE(Fitxers().isEmpty());
}

// The printer set-up button sits right after the configuration button, and before it on
// "Estado"; on every page it opens the set-up of the window's printer.
TEST_P(BarraCorrespondencia, PrinterSetUpBesideTheFirstButton)
{
    auto* f = Obre();
    int dialegs = 0;
    tZ72InfoImpre::OnExecutaDialegConfig = [&](tZ72Printer& p) {
        EXPECT_EQ(&p, &f->InfoImpre->Impressora());
        ++dialegs;
        return true;
    };
    for (QWidget* pagina : {f->TabEnvios, f->TabTextos, f->TabEstat}) {
        SCOPED_TRACE(pagina->objectName().toStdString());
        f->PageControl->setCurrentWidget(pagina);
        Espera();
        QWidget *config = f->BotoConfig, *impressora = f->BotoConfigImpressora;
        ASSERT_TRUE(impressora->isVisible());
        EXPECT_TRUE(impressora->isEnabled());
        EXPECT_EQ(impressora->y(), config->y());
        const bool abansDeConfig = pagina == f->TabEstat;
        EXPECT_EQ(abansDeConfig ? impressora->geometry().right() + 5 : config->geometry().right() + 5,
                  abansDeConfig ? config->x() : impressora->x());
        EXPECT_FALSE(impressora->toolTip().isEmpty());
        const int abans = dialegs;
        QTest::mouseClick(impressora, Qt::LeftButton);
        EXPECT_EQ(dialegs, abans + 1);
    }
}

// PageDown goes forward from anywhere, the message included; PageUp goes back with Ctrl, and
// without it only on the sending page outside the message. Both go round, past disabled pages.
TEST_P(BarraCorrespondencia, PageKeys)
{
    auto* f = Obre();
    struct Cas {
        const char* Pagina;  // where it starts
        const char* Camp;    // the focused control
        Qt::Key Tecla;
        Qt::KeyboardModifiers Mods;
        const char* Resultat;
    } casos[] = {
        {"TabEnvios", "EAsunto", Qt::Key_PageDown, Qt::NoModifier, "TabEstat"},
        {"TabEnvios", "EMissatge", Qt::Key_PageDown, Qt::NoModifier, "TabEstat"},
        {"TabEnvios", "EAsunto", Qt::Key_PageUp, Qt::NoModifier, "TabTextos"},
        {"TabEnvios", "EMissatge", Qt::Key_PageUp, Qt::NoModifier, "TabEnvios"},
        {"TabEnvios", "EMissatge", Qt::Key_PageUp, Qt::ControlModifier, "TabTextos"},
        {"TabEstat", "BotoINT", Qt::Key_PageUp, Qt::NoModifier, "TabEstat"},
        {"TabEstat", "BotoINT", Qt::Key_PageUp, Qt::ControlModifier, "TabEnvios"},
        {"TabEstat", "BotoINT", Qt::Key_PageDown, Qt::NoModifier, "TabTextos"},
        {"TabTextos", "ReixaTextos", Qt::Key_PageUp, Qt::NoModifier, "TabTextos"},
        {"TabTextos", "ReixaTextos", Qt::Key_PageUp, Qt::ControlModifier, "TabEstat"},
        {"TabTextos", "TreeCarpetes", Qt::Key_PageDown, Qt::NoModifier, "TabEnvios"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.Pagina) + " " + c.Camp + " " + std::to_string(int(c.Tecla)) + " " +
                     std::to_string(int(c.Mods)));
        f->PageControl->setCurrentWidget(f->findChild<QWidget*>(L(c.Pagina)));
        Espera();
        QWidget* w = f->findChild<QWidget*>(L(c.Camp));
        ASSERT_NE(w, nullptr);
        Enfoca(w);
        ASSERT_TRUE(w->hasFocus());
        QTest::keyClick(w, c.Tecla, c.Mods);
        Espera();
        EXPECT_EQ(f->PageControl->currentWidget()->objectName(), L(c.Resultat));
    }
    // A disabled page is passed over.
    f->PageControl->setTabEnabled(f->PageControl->indexOf(f->TabEnvios), false);
    f->PageControl->setCurrentWidget(f->TabTextos);
    Espera();
    Enfoca(f->PaginaTextos()->ReixaTextos);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    Espera();
    EXPECT_EQ(f->PageControl->currentWidget(), f->TabEstat);
}

// Entering the state grid moves the focus on to the send button (the cursor keys reach the grid
// from there); it stays in the grid while a search typed in it runs.
TEST_P(BarraCorrespondencia, EnteringTheStateGridGoesOnToTheSendButton)
{
    auto* f = Obre();
    f->PageControl->setCurrentWidget(f->TabEstat);
    Espera();
    tZ72DBGrid* g = f->PaginaEstat()->ReixaEstado;
    ASSERT_TRUE(f->BotoINT->isEnabled());
    g->setFocus();
    Espera();
    EXPECT_TRUE(f->BotoINT->hasFocus());
    // On another page the grid is not shown and nothing moves.
    f->PageControl->setCurrentWidget(f->TabEnvios);
    Espera();
    Enfoca(f->EAsunto);
    EXPECT_TRUE(f->EAsunto->hasFocus());
}

// The sending page's field keys: Backspace on the send button goes back to the start of the
// message; the attachments take Enter to the message and Backspace to the subject; Backspace at
// the message's start, or over the whole text selected, goes to the attachments and deletes nothing.
TEST_P(BarraCorrespondencia, SendingPageFieldKeys)
{
    auto* f = Obre();
    f->PageControl->setCurrentWidget(f->TabEnvios);
    Espera();
    f->EMissatge->setPlainText(L("Hola"));
    QTextCursor c = f->EMissatge->textCursor();
    c.movePosition(QTextCursor::End);
    f->EMissatge->setTextCursor(c);

    Enfoca(f->BotoINT);
    ASSERT_TRUE(f->BotoINT->hasFocus());
    QTest::keyClick(f->BotoINT, Qt::Key_Backspace);
    Espera();
    EXPECT_TRUE(f->EMissatge->hasFocus());
    EXPECT_EQ(f->EMissatge->textCursor().position(), 0);
    EXPECT_EQ(f->EMissatge->toPlainText(), L("Hola"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    Espera();
    EXPECT_TRUE(f->EAdjuntar->hasFocus());
    EXPECT_EQ(f->EMissatge->toPlainText(), L("Hola"));

    QTest::keyClick(f->EAdjuntar, Qt::Key_Return);
    Espera();
    EXPECT_TRUE(f->EMissatge->hasFocus());

    f->EMissatge->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    Espera();
    EXPECT_TRUE(f->EAdjuntar->hasFocus());
    EXPECT_EQ(f->EMissatge->toPlainText(), L("Hola"));

    QTest::keyClick(f->EAdjuntar, Qt::Key_Backspace);
    Espera();
    EXPECT_TRUE(f->EAsunto->hasFocus());

    // Inside the message, Backspace still deletes.
    Enfoca(f->EMissatge);
    c = f->EMissatge->textCursor();
    c.movePosition(QTextCursor::End);
    f->EMissatge->setTextCursor(c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    Espera();
    EXPECT_EQ(f->EMissatge->toPlainText(), L("Hol"));
    EXPECT_TRUE(f->EMissatge->hasFocus());
}

// The two-line buttons carry their big letters, and a letter presses its button unless the focus
// is in a field that takes it as text (there the letter is not shown either).
TEST_P(BarraCorrespondencia, TwoLineButtonsBigLetters)
{
    auto* f = Obre();
    EXPECT_EQ(f->Boto2LinA->CaptionLlGran(), L("E"));
    EXPECT_EQ(f->Boto2LinD->CaptionLlGran(), L("S"));
    EXPECT_EQ(f->Boto2LinA->text(), L("E-mail / Carta"));
    EXPECT_EQ(f->Boto2LinA->Caption2Lin(), L("E-mail /#Carta"));

    // Typed into the subject the letter is text; on the send button it switches to a mailing.
    Enfoca(f->EAsunto);
    EXPECT_FALSE(f->Boto2LinD->MostrarLletraGran());
    QTest::keyClick(f->EAsunto, Qt::Key_S);
    EXPECT_EQ(f->EAsunto->text(), L("s"));
    EXPECT_FALSE(f->fEnvioEnSerie);
    Enfoca(f->BotoINT);
    EXPECT_TRUE(f->Boto2LinD->MostrarLletraGran());
    QTest::keyClick(f->BotoINT, Qt::Key_S);
    Espera();
    EXPECT_TRUE(f->fEnvioEnSerie);
    EXPECT_EQ(f->Boto2LinD->CaptionLlGran(), L("I"));
    EXPECT_EQ(f->Boto2LinD->text(), L("Envío individual"));

    // "Estado": each button its own letter; the view letter shows the other mode.
    f->PageControl->setCurrentWidget(f->TabEstat);
    Espera();
    QString letres;
    for (tZ72Boto2Lin* b : {f->Boto2LinA, f->Boto2LinB, f->Boto2LinC, f->Boto2LinD, f->Boto2LinDetall})
        letres += b->CaptionLlGran();
    EXPECT_EQ(letres, L("ERCSV"));
    Enfoca(f->PaginaEstat()->ReixaEstado);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    Espera();
    EXPECT_TRUE(f->fEnvioEnSerie);
    EXPECT_EQ(f->Boto2LinD->CaptionLlGran(), L("I"));
    EXPECT_EQ(f->Boto2LinD->text(), L("Ver individuales"));
    f->PageControl->setCurrentWidget(f->TabTextos);
    Espera();
    EXPECT_EQ(f->Boto2LinDetall->CaptionLlGran(), L("V"));
}

// Both pages laid out at the two common screen sizes, for looking at.
TEST_P(BarraCorrespondencia, PagesAtCommonScreenSizes)
{
    auto* f = Obre();
    for (const QSize mida : {QSize(1024, 768), QSize(1366, 768)}) {
        f->resize(mida);
        for (QWidget* pagina : {f->TabEnvios, f->TabTextos, f->TabEstat}) {
            f->PageControl->setCurrentWidget(pagina);
            Espera();
            // The bar's groups never meet: the last button of the page's group ends before F2.
            int dreta = 0;
            for (QWidget* w : f->findChildren<QWidget*>())
                if (w->parentWidget() == f && w->isVisible() && w->y() > f->height() - 60 && w->x() < f->BotoF3->x() &&
                    w != f->BotoF2)
                    dreta = std::max(dreta, w->geometry().right());
            EXPECT_LT(dreta, (f->BotoF2->isVisible() ? f->BotoF2 : f->BotoF3)->x()) << pagina->objectName().toStdString();
            Captura(f, QStringLiteral("barra-%1-%2x%3").arg(pagina->objectName()).arg(mida.width()).arg(mida.height()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motors, BarraCorrespondencia,
                         ::testing::Values(empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);

// The texts the window's bar shows are in the catalogue: the two-line ones with their big letter
// and two lines, the picture buttons as hints.
TEST(BarraCorrespondenciaTextos, InTheCatalogue)
{
    TextCatalogue cataleg;
    ASSERT_TRUE(cataleg.Load(testsupport::SourceDir() + QStringLiteral("/data/lang/VQLANG01.txt")));
    const struct {
        int Id;
        const char* Text;
    } casos[] = {
        {927, "E$Enviar#de nuevo"}, {928, "R$Reutilizar"},        {929, "C$Cancelar#envío"},
        {960, "S$Ver#en serie"},    {961, "I$Ver#individuales"},   {930, "I$Envío#individual"},
        {931, "S$Envío#en serie"},  {948, "E$E-mail /#Carta"},     {908, "V$Ver#texto"},
        {962, "V$Ver#envío"},       {5059, ""},                    {5060, ""},
        {96800, ""},
    };
    for (const auto& c : casos) {
        const QString entrada = cataleg.LlegeixTextiHint(c.Id);
        const QString text = entrada.section(u'|', 0, 0), hint = entrada.section(u'|', 1);
        EXPECT_EQ(text, L(c.Text)) << c.Id;
        EXPECT_FALSE(hint.trimmed().isEmpty()) << c.Id;
    }
}

}  // namespace
