// The company selection window on every engine: creating, choosing, the next fiscal year and
// deleting companies, its messages, the search-only picker and the year combo.
#include "DialegsEmpreses.h"
#include "SessioIsql.h"
#include "EsperaEvents.h"
#include "EmpresaProva.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Operacions.SeleccioEmpresa.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"
#include "Z72.Util.Hooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

class SeleccioEmpresaFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        glob->SetPrograma2("KD");
        glob->SetPrograma2B("VQ");
        glob->SetRevisioProgramaAny("2019");
        glob->SetDataUsuari(QDateTime(QDate(2026, 5, 14), QTime()));
        // Creating and deleting companies is the installation supervisor's work.
        context.SetEsSupervisorReal(true);
        context.EsborraBDEmpresa("KD", "2026", "9901");
        context.EsborraBDEmpresa("KD", "2027", "9901");
    }
    void TearDown() override
    {
        delete finestra.data();
        Processa();
        if (context.ConnexioEmpresa().Connected() && context.NumEmpresa() == QLatin1String("9901"))
            context.TancaBDEmpresa();
        context.EsborraBDEmpresa("KD", "2026", "9901");
        context.EsborraBDEmpresa("KD", "2027", "9901");
        if (!context.ConnexioEmpresa().Connected())
            context.ObraBDEmpresa("2026", "0001");
        EmpresaProva::TearDown();
    }

    // Builds and shows the window with the options given; the names are filled in.
    TZ72EMPLF* Obre(int codi, const tZ72Opcions& opcions = tZ72Opcions())
    {
        delete finestra.data();
        auto* f = new TZ72EMPLF(nullptr, codi, opcions);
        finestra = f;
        f->ExecutaFormCreate();
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        EsperaNoms(f);
        return f;
    }
    void EsperaNoms(TZ72EMPLF* f)
    {
        EXPECT_TRUE(testsupport::Espera([f] { return !f->OmplintNoms(); }, 5000)) << "the companies' names never filled";
        Processa();
    }
    // Types a year in the combo and leaves it, as a user would.
    void EscriuAny(TZ72EMPLF* f, const QString& any)
    {
        // A message box may have taken the activation away.
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->ComboBoxExercicis->setFocus();
        Processa();
        f->ComboBoxExercicis->setEditText(any);
        f->EditNumEmpresa->setFocus();
        Processa();
        EsperaNoms(f);
    }
    int Fila(TZ72EMPLF* f, const QString& numero)
    {
        for (int i = 0; i < f->ReixaEmpreses->RowCount(); ++i)
            if (f->ReixaEmpreses->Cells(0, i) == numero)
                return i;
        return -1;
    }
    void Crea(const QString& any, const QString& numero)
    {
        TZ72EMPLF* f = Obre(OperacioCreacioEmpreses);
        EscriuAny(f, any);
        f->EditNumEmpresa->setText(numero);
        f->BotoINT->click();
        Processa();
        EXPECT_EQ(f->result(), int(mrOk));
    }
    bool Existeix(const QString& any, const QString& numero)
    {
        for (const QString& e : context.DonaCopiaLlistaEmpreses("KD", any))
            if (e.mid(5, 4) == numero)
                return true;
        return false;
    }

    QPointer<TZ72EMPLF> finestra;
};

}  // namespace

TEST_P(SeleccioEmpresaFinestra, CreateSelectNextYearAndDelete)
{
    // Create: the year combo offers the working date's year; the new company is left open.
    Crea("2026", "9901");
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(context.NumEmpresa(), "9901");
    EXPECT_EQ(context.Exercici(), "2026");
    Empresa().ExecSQL("UPDATE KDINI SET I_EMPRESA=:N", {{"N", QStringLiteral("Casa Prova")}});
    Empresa().Commit();
    glob->TancaEmpresa(true);

    // Select: the grid lists it with its name, and the typed number opens it.
    TZ72EMPLF* f = Obre(OperacioSeleccioEmpresa);
    EXPECT_EQ(f->ComboBoxExercicis->currentText(), "2026");
    const int fila = Fila(f, "9901");
    ASSERT_GE(fila, 0);
    EXPECT_EQ(f->ReixaEmpreses->Cells(1, fila), "Casa Prova");
    EXPECT_EQ(f->ReixaEmpreses->Cells(2, fila), "OK");
    QDir().mkpath("/tmp");
    f->grab().save("/tmp/empreses-seleccio.png");
    f->EditNumEmpresa->setText("9901");
    f->BotoINT->click();
    Processa();
    EXPECT_EQ(f->result(), int(mrOk));
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(context.NumEmpresa(), "9901");

    // The next year: the same number again, found when the year is changed in the combo.
    Crea("2027", "9901");
    EXPECT_TRUE(Existeix("2027", "9901"));
    f = Obre(OperacioSeleccioEmpresa);
    EXPECT_GE(f->ComboBoxExercicis->findText("2027"), 0);
    EscriuAny(f, "2026");
    EXPECT_GE(Fila(f, "0001"), 0);
    EscriuAny(f, "2027");
    EXPECT_EQ(f->ReixaEmpreses->RowCount(), 1);
    EXPECT_EQ(Fila(f, "9901"), 0);

    // Delete, in creation mode: asked first; the open company is closed before.
    f = Obre(OperacioCreacioEmpreses);
    EscriuAny(f, "2027");
    f->EditNumEmpresa->setText("9901");
    // No duplicate is known here: the user is asked to confirm there is no copy, and No keeps it.
    ASSERT_FALSE(TZ72EMPLF::OnDuplicatEmpresa);
    {
        DialegsEmpreses dialegs({"Si", "No"});
        f->BotoSUP->click();
        Processa();
        ASSERT_EQ(dialegs.Textos.size(), 2);
        EXPECT_TRUE(dialegs.Textos[1].contains("duplicado")) << dialegs.Textos[1].toStdString();
        EXPECT_TRUE(dialegs.Textos[1].contains("9901"));
    }
    EXPECT_TRUE(Existeix("2027", "9901"));
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());
    f->EditNumEmpresa->setText("9901");
    {
        DialegsEmpreses dialegs({"Si", "Si"});
        f->BotoSUP->click();
        Processa();
        ASSERT_EQ(dialegs.Textos.size(), 2);
        EXPECT_TRUE(dialegs.Textos.first().contains("9901"));
        EXPECT_TRUE(dialegs.Textos.first().contains("2027"));
        // It is the open one, and the question says so.
        EXPECT_TRUE(dialegs.Textos.first().contains("abierta")) << dialegs.Textos.first().toStdString();
    }
    EXPECT_FALSE(Existeix("2027", "9901"));
    EXPECT_EQ(f->ReixaEmpreses->RowCount(), 0);
    EXPECT_TRUE(f->EditNumEmpresa->text().isEmpty());
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());

    // Answering No deletes nothing.
    EscriuAny(f, "2026");
    f->EditNumEmpresa->setText("9901");
    {
        DialegsEmpreses dialegs({"No"});
        f->BotoSUP->click();
        Processa();
        ASSERT_EQ(dialegs.Textos.size(), 1);
        EXPECT_FALSE(dialegs.Textos.first().contains("abierta"));
    }
    EXPECT_TRUE(Existeix("2026", "9901"));
    // With a duplicate of the company on record, the first answer is enough.
    QStringList preguntats;
    TZ72EMPLF::OnDuplicatEmpresa = [&preguntats](const QString& any, const QString& num) {
        preguntats << any + u'/' + num;
        return QStringLiteral("02/01/26 03:04:05");
    };
    f->EditNumEmpresa->setText("9901");
    {
        DialegsEmpreses dialegs({"Si"});
        f->BotoSUP->click();
        Processa();
        EXPECT_EQ(dialegs.Textos.size(), 1) << dialegs.Textos.join(" / ").toStdString();
    }
    TZ72EMPLF::OnDuplicatEmpresa = nullptr;
    EXPECT_EQ(preguntats, QStringList{"2026/9901"});
    EXPECT_FALSE(Existeix("2026", "9901"));
    EXPECT_EQ(Fila(f, "9901"), -1);
    EXPECT_GE(Fila(f, "0001"), 0);
}

TEST_P(SeleccioEmpresaFinestra, MessagesKeepTheWindowOpen)
{
    TZ72EMPLF* f = Obre(OperacioSeleccioEmpresa);
    // A number that is not in the grid.
    f->EditNumEmpresa->setText("4321");
    {
        DialegsEmpreses dialegs({"Aceptar"});
        f->BotoINT->click();
        Processa();
        EXPECT_EQ(dialegs.Textos.size(), 1);
    }
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->result(), 0);

    // Creation mode: an existing number (a double click copies it) and an empty number.
    f = Obre(OperacioCreacioEmpreses);
    EscriuAny(f, "2026");
    const int fila = Fila(f, "0001");
    ASSERT_GE(fila, 0);
    {
        DialegsEmpreses dialegs({"Aceptar"});
        f->ReixaEmpreses->OnCellDblClick(f->ReixaEmpreses, 0, fila, Qt::LeftButton, Qt::NoModifier);
        Processa();
        EXPECT_EQ(dialegs.Textos.size(), 1);
    }
    EXPECT_EQ(f->EditNumEmpresa->text(), "0001");
    EXPECT_TRUE(f->isVisible());
    f->EditNumEmpresa->clear();
    {
        DialegsEmpreses dialegs({"Aceptar"});
        f->BotoINT->click();
        Processa();
        EXPECT_EQ(dialegs.Textos.size(), 1);
    }
    EXPECT_TRUE(f->isVisible());

    // A year before 2016: refused once the open company is closed.
    EscriuAny(f, "2015");
    EXPECT_EQ(f->ComboBoxExercicis->currentText(), "2015");
    EXPECT_EQ(f->ReixaEmpreses->RowCount(), 0);
    f->EditNumEmpresa->setText("9901");
    {
        DialegsEmpreses dialegs({"Aceptar"});
        f->BotoINT->click();
        Processa();
        EXPECT_EQ(dialegs.Textos.size(), 1);
    }
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());
    EXPECT_FALSE(Existeix("2015", "9901"));
    f->grab().save("/tmp/empreses-creacio.png");
}

TEST_P(SeleccioEmpresaFinestra, DeleteInTheYearComboNeverDeletes)
{
    TZ72EMPLF* f = Obre(OperacioCreacioEmpreses);
    EscriuAny(f, "2026");
    const int files = f->ReixaEmpreses->RowCount();
    ASSERT_GT(files, 0);
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    DialegsEmpreses dialegs({"Si"});
    f->ComboBoxExercicis->setFocus();
    Processa();
    QTest::keyClick(f->ComboBoxExercicis->lineEdit(), Qt::Key_Delete);
    Processa();
    EXPECT_TRUE(dialegs.Textos.isEmpty());
    EXPECT_TRUE(Existeix("2026", "0001"));
    EXPECT_TRUE(f->BotoSUP->isEnabled());
}

TEST_P(SeleccioEmpresaFinestra, ShortYearIsCompletedWhenLeavingTheCombo)
{
    TZ72EMPLF* f = Obre(OperacioSeleccioEmpresa);
    f->ComboBoxExercicis->setFocus();
    Processa();
    f->ComboBoxExercicis->lineEdit()->clear();
    QTest::keyClicks(f->ComboBoxExercicis->lineEdit(), "2x6");  // the letter is refused
    EXPECT_EQ(f->ComboBoxExercicis->currentText(), "26");
    f->EditNumEmpresa->setFocus();
    Processa();
    EXPECT_EQ(f->ComboBoxExercicis->currentText(), "2026");
    EXPECT_GE(Fila(f, "0001"), 0);
}

TEST_P(SeleccioEmpresaFinestra, SearchOnlyAnswersTheChoiceWithoutOpening)
{
    glob->TancaEmpresa(true);
    // The pseudo row comes first and is chosen with an empty number.
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<TZ72EMPLF*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ReixaEmpreses->Cells(0, 0), "NNNN");
        f->BotoINT->click();
    });
    int any = 2026;
    QString numero;
    EXPECT_EQ(SeleccionaEmpresa(QString(), true, true, false, QString(), false, any, numero), int(mrOk));
    EXPECT_EQ(numero, "NNNN");
    EXPECT_EQ(any, 2026);

    // Year 0 preselects the last year, which cannot be changed here; nothing is opened.
    QString darrer;
    QTimer::singleShot(0, [&darrer] {
        auto* f = qobject_cast<TZ72EMPLF*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ComboBoxExercicis->currentIndex(), f->ComboBoxExercicis->count() - 1);
        EXPECT_FALSE(f->ComboBoxExercicis->isEnabled());
        darrer = f->ComboBoxExercicis->currentText();
        f->EditNumEmpresa->setText(f->ReixaEmpreses->Cells(0, 0));
        f->BotoINT->click();
    });
    any = 0;
    EXPECT_EQ(SeleccionaEmpresa(QString(), false, false, false, QString(), false, any, numero), int(mrOk));
    EXPECT_EQ(any, darrer.toInt());
    EXPECT_EQ(numero.size(), 4);
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());

    // A typed number of the year given.
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<TZ72EMPLF*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->EditNumEmpresa->setText("1");
        f->BotoINT->click();
    });
    any = 2026;
    EXPECT_EQ(SeleccionaEmpresa(QString(), false, true, false, QString(), false, any, numero), int(mrOk));
    EXPECT_EQ(numero, "0001");
    EXPECT_EQ(any, 2026);
    EXPECT_FALSE(context.ConnexioEmpresa().Connected());

    // Esc: year 0 and no number.
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<TZ72EMPLF*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->BotoESC->click();
    });
    any = 2026;
    EXPECT_EQ(SeleccionaEmpresa(QString(), false, true, false, QString(), false, any, numero), int(mrCancel));
    EXPECT_EQ(any, 0);
    EXPECT_TRUE(numero.isEmpty());
}

// A company database that is there but cannot be used (a table missing, then a file overwritten with junk) is
// said when the person chooses it, with its place, the reason and the way out, and is never made again over
// itself; deleting it from the creation window is that way out. On the test's own company.
TEST_P(SeleccioEmpresaFinestra, AnUnusableCompanyIsSaidWithItsPlaceAndCanBeDeleted)
{
    // The program's message boxes for the lower layers' warnings.
    InstallaMissatgesFramework();
    struct Restaura {
        ~Restaura()
        {
            SetQuestionHandler(nullptr);
            SetInformationHandler(nullptr);
            SetWarningHandler(nullptr);
        }
    } restaura;
    const QString fitxer =
        DonaRutaBDFireBird(DonaFitxerBDEmpresaFireBird(context.DiscEmpresesFireBird(), "KD", "2026", "0001"));
    const QString lloc = EsFirebird() ? fitxer : DonaNomBDEmpresaMySQL(context.IPServidor, "KD", "2026", "0001");
    struct Cas {
        const char* nom;
        bool nomesFirebird;
        std::function<void()> malmet;  // leaves the open company unusable, and closed
        const char* motiu;             // the reason as said
    };
    const Cas casos[] = {
        {"a table missing", false,
         [&] {
             Executa("DROP TABLE KDACU");
             glob->TancaEmpresa(true);
         },
         "le faltan las tablas KDACU"},
        {"a file overwritten with junk", true,
         [&] {
             glob->TancaEmpresa(true);
             QFile f(fitxer);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fitxer.toStdString();
             f.write(QByteArray(64 * 1024, 'x'));
         },
         "no se abre como base de datos"},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        if (cas.nomesFirebird && !EsFirebird())
            continue;
        ASSERT_NO_FATAL_FAILURE(cas.malmet());
        ASSERT_FALSE(context.ConnexioEmpresa().Connected());
        // Chosen in the selection window: the message, and no company open.
        TZ72EMPLF* f = Obre(OperacioSeleccioEmpresa);
        EscriuAny(f, "2026");
        ASSERT_GE(Fila(f, "0001"), 0);
        f->EditNumEmpresa->setText("0001");
        {
            DialegsEmpreses dialegs({"Aceptar"});
            f->BotoINT->click();
            Processa();
            const QString dit = dialegs.Textos.join('|');
            EXPECT_EQ(dialegs.Textos.size(), 1) << dit.toStdString();
            EXPECT_TRUE(dit.contains(lloc)) << dit.toStdString();
            EXPECT_TRUE(dit.contains("existe pero no se puede usar")) << dit.toStdString();
            EXPECT_TRUE(dit.contains(QString::fromUtf8(cas.motiu))) << dit.toStdString();
            EXPECT_TRUE(dit.contains("copia de seguridad")) << dit.toStdString();
            EXPECT_TRUE(dit.contains("selección de empresas")) << dit.toStdString();
        }
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(context.ConnexioEmpresa().Connected());
        // Left as it was: nothing made over it.
        EXPECT_TRUE(Existeix("2026", "0001"));
        if (cas.nomesFirebird) {
            EXPECT_EQ(QFileInfo(fitxer).size(), 64 * 1024);
        }
    }
    // The way out: deleted from the creation window.
    TZ72EMPLF* f = Obre(OperacioCreacioEmpreses);
    EscriuAny(f, "2026");
    f->EditNumEmpresa->setText("0001");
    {
        DialegsEmpreses dialegs({"Si", "Si"}, "Aceptar");
        f->BotoSUP->click();
        Processa();
        // Only the question and, with no duplicate known, the confirmation that there is no copy.
        EXPECT_EQ(dialegs.Textos.size(), 2) << dialegs.Textos.join('|').toStdString();
    }
    EXPECT_FALSE(Existeix("2026", "0001"));
    if (EsFirebird()) {
        EXPECT_FALSE(QFileInfo::exists(fitxer));
    }
}

// A company another process holds with an engine that cannot share it (isql as an administrator
// starts it) is in use, not damaged: chosen, the window says so with Retry and Cancel, never a
// backup to restore or a deletion; Retry asks again while it stays; it is never deleted then; once
// the other process has gone the company opens.
class SeleccioEmpresaIncrustada : public SeleccioEmpresaFinestra {};

TEST_P(SeleccioEmpresaIncrustada, ACompanyInUseIsWaitedForNeverDeletedNorCalledDamaged)
{
    if (!testsupport::SessioIsql::Disponible()) {
        if (testsupport::UnderCI())
            FAIL() << "isql-fb is missing (firebird3.0-utils)";
        GTEST_SKIP() << "no isql-fb";
    }
    InstallaMissatgesFramework();
    struct Restaura {
        ~Restaura()
        {
            SetQuestionHandler(nullptr);
            SetInformationHandler(nullptr);
            SetWarningHandler(nullptr);
        }
    } restaura;
    const QString fitxer =
        DonaRutaBDFireBird(DonaFitxerBDEmpresaFireBird(context.DiscEmpresesFireBird(), "KD", "2026", "0001"));
    glob->TancaEmpresa(true);
    {
        testsupport::SessioIsql altre(testsupport::SessioIsql::Motor::Propi, fitxer);
        ASSERT_TRUE(altre.Executa("SELECT COUNT(*) FROM KDINI;")) << altre.Sortida().toStdString();
        TZ72EMPLF* f = Obre(OperacioSeleccioEmpresa);
        EscriuAny(f, "2026");
        ASSERT_GE(Fila(f, "0001"), 0);
        f->EditNumEmpresa->setText("0001");
        {
            DialegsEmpreses dialegs({"Reintentar", "Cancelar"});
            f->BotoINT->click();
            Processa();
            ASSERT_EQ(dialegs.Textos.size(), 2) << dialegs.Textos.join('|').toStdString();
            for (const QString& dit : std::as_const(dialegs.Textos)) {
                EXPECT_TRUE(dit.contains("está en uso")) << dit.toStdString();
                EXPECT_TRUE(dit.contains(fitxer)) << dit.toStdString();
                EXPECT_FALSE(dit.contains("copia de seguridad")) << dit.toStdString();
                EXPECT_FALSE(dit.contains("bórrela")) << dit.toStdString();
                EXPECT_FALSE(dit.contains("existe pero no se puede usar")) << dit.toStdString();
            }
        }
        EXPECT_FALSE(context.ConnexioEmpresa().Connected());
        // Not deleted from the creation window either: told why.
        TZ72EMPLF* c = Obre(OperacioCreacioEmpreses);
        EscriuAny(c, "2026");
        c->EditNumEmpresa->setText("0001");
        {
            DialegsEmpreses dialegs({"Si", "Si"}, "Aceptar");
            c->BotoSUP->click();
            Processa();
            EXPECT_TRUE(dialegs.Textos.join('|').contains("en uso")) << dialegs.Textos.join('|').toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(fitxer));
        EXPECT_TRUE(altre.Executa("SELECT COUNT(*) FROM KDINI;")) << altre.Sortida().toStdString();
    }
    // Gone: the company opens.
    TZ72EMPLF* f = Obre(OperacioSeleccioEmpresa);
    EscriuAny(f, "2026");
    f->EditNumEmpresa->setText("0001");
    {
        DialegsEmpreses dialegs({}, "Aceptar");
        f->BotoINT->click();
        Processa();
        EXPECT_TRUE(dialegs.Textos.isEmpty()) << dialegs.Textos.join('|').toStdString();
    }
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());
}

EMPRESA_PROVA_MOTORS(SeleccioEmpresaFinestra);
EMPRESA_PROVA_NOMES(SeleccioEmpresaIncrustada, empresaprova::Motor::FirebirdIncrustat);
