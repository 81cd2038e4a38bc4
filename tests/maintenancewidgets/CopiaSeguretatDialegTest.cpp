// The backup dialog offscreen: the choice checks and their messages, the options handed to the
// run, the saved answers (never the password), the retry, and the run window cancelled by Esc.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "EsperaEvents.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.CopiaSeguretat.h"
#include "Z72.Operacions.CopiaSeguretat2.h"

#include "Z72.Util.Geometry.h"
#include "Z72.Util.Hooks.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QDomDocument>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

class DialegCopia : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        ASSERT_TRUE(desti.isValid());
        // The installation's archive key, as its supervisor makes it before the first archive
        // without a password (the cases of its making have their own test).
        QString error;
        ASSERT_TRUE(DesaClauArxiuInstalacio(NovaClauArxiu(), error)) << error.toStdString();
        f = CreaFinestra<tZ72FinestraCopiaSeguretat>(1041, tZ72Opcions());
        f->ExecutaCopia = [this](const tZ72Opcions& o) {
            Execucions << o;
            return Resultats.isEmpty() ? int(mrOk) : Resultats.takeFirst();
        };
        f->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        delete f;
        EmpresaProva::TearDown();
    }
    void Marca(bool dades, bool imatges, bool textos, bool documents, bool terminals)
    {
        f->CheckDades->SetChecked(dades);
        f->CheckImatgesAnnexesTotesEmpreses->SetChecked(imatges);
        f->CheckTextosCorrespondencia->SetChecked(textos);
        f->CheckDocuments->SetChecked(documents);
        f->CheckConfiguracioTerminals->SetChecked(terminals);
    }
    void TriaCorreu()
    {
        for (QTreeWidgetItemIterator it(f->CarpetaDesti); *it; ++it) {
            f->CarpetaDesti->setCurrentItem(*it);
            if (f->CarpetaDesti->SelectedEsCorreuElectronic())
                return;
        }
        FAIL() << "no e-mail node";
    }
    void TriaCarpeta()
    {
        f->CarpetaDesti->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + desti.path() + u'/');
        QCoreApplication::processEvents();
    }
    QString Opcio(int i, const char* nom) const
    {
        return Execucions.value(i).fBuscaValorOpcio(QString::fromUtf8(nom)).toString();
    }
    QString RespostesDesades()
    {
        std::unique_ptr<QDomDocument> doc;
        if (!LlegeixConfiguracioXML(2, QStringLiteral("IDDLG_Z72COPIA"), GLOB().LUsuari(), nullptr, doc) || !doc)
            return QString();
        return doc->toString();
    }

    QTemporaryDir desti;
    tZ72FinestraCopiaSeguretat* f = nullptr;
    QList<tZ72Opcions> Execucions;
    QList<int> Resultats;
};

}  // namespace

TEST_P(DialegCopia, NothingCheckedWarnsRunsNothingButKeepsTheAnswers)
{
    Marca(false, false, false, false, false);
    RespostesMissatges respostes({"Aceptar"});
    f->BotoINTClick();
    EXPECT_TRUE(Execucions.isEmpty());
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_EQ(respostes.Textos[0], DonaTextIdioma(3330));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(RespostesDesades().contains(QStringLiteral("CheckDades"))) << RespostesDesades().toStdString();
}

// Which choices may go by mail: a table of cases over the radio items and the boxes.
TEST_P(DialegCopia, MailAcceptsOnlyChoicesThatGiveOneArchive)
{
    struct Cas {
        int item;
        bool dades, imatges, textos, documents, terminals;
        int text;  // 0: runs
    };
    const QList<Cas> casos = {
        {0, true, false, false, false, false, 0},  {0, false, false, false, true, false, 0},
        {0, true, true, false, false, false, 3331}, {1, false, false, false, true, false, 0},
        {2, false, false, false, true, false, 3332}, {2, false, false, true, false, false, 0},
        {2, false, true, false, false, false, 0},   {3, true, false, false, false, false, 3332},
        {3, false, false, true, false, false, 0},
    };
    TriaCorreu();
    for (const Cas& c : casos) {
        f->show();
        Execucions.clear();
        Marca(c.dades, c.imatges, c.textos, c.documents, c.terminals);
        f->RProgrames->SetItemIndex(c.item);
        RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
        f->BotoINTClick();
        const QString cas = QStringLiteral("item %1 boxes %2%3%4%5%6").arg(c.item).arg(c.dades).arg(c.imatges)
                                .arg(c.textos).arg(c.documents).arg(c.terminals);
        if (c.text == 0) {
            ASSERT_EQ(Execucions.size(), 1) << cas.toStdString();
            EXPECT_EQ(Opcio(0, "correoelectronico"), QStringLiteral("S"));
            EXPECT_EQ(Opcio(0, "subdirdestino"), QString());
            EXPECT_TRUE(respostes.Textos.isEmpty()) << cas.toStdString();
        } else {
            EXPECT_TRUE(Execucions.isEmpty()) << cas.toStdString();
            EXPECT_EQ(respostes.Textos.value(0), DonaTextIdioma(c.text)) << cas.toStdString();
        }
    }
}

TEST_P(DialegCopia, OptionsToAFolderWithTheTrimmedPasswordThatIsNeverSaved)
{
    TriaCarpeta();
    Marca(true, false, true, false, false);
    f->RProgrames->SetItemIndex(0);
    f->EContrassenya->setText(QStringLiteral("  clave secreta "));
    f->CEsborrar->SetChecked(true);
    f->BotoINTClick();
    ASSERT_EQ(Execucions.size(), 1);
    EXPECT_EQ(Opcio(0, "tipocopia"), QStringLiteral("0"));
    EXPECT_EQ(Opcio(0, "check_datos"), QStringLiteral("S"));
    EXPECT_EQ(Opcio(0, "check_textoscorrespondencia"), QStringLiteral("S"));
    EXPECT_EQ(Opcio(0, "check_imagenes"), QStringLiteral("N"));
    EXPECT_EQ(Opcio(0, "correoelectronico"), QStringLiteral("N"));
    EXPECT_EQ(QDir(Opcio(0, "subdirdestino")).canonicalPath(), QDir(desti.path()).canonicalPath());
    EXPECT_TRUE(Opcio(0, "subdirdestino").endsWith(u'/'));
    EXPECT_EQ(Opcio(0, "contraseña"), QStringLiteral("clave secreta"));
    EXPECT_EQ(Opcio(0, "borrar"), QStringLiteral("S"));
    EXPECT_FALSE(f->isVisible());

    const QString desades = RespostesDesades();
    EXPECT_FALSE(desades.contains(QStringLiteral("secreta"))) << desades.toStdString();
    EXPECT_FALSE(desades.contains(QStringLiteral("CEsborrar")));

    // A new dialog comes back with the answers, the password field empty.
    delete f;
    f = CreaFinestra<tZ72FinestraCopiaSeguretat>(1041, tZ72Opcions());
    f->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->CheckTextosCorrespondencia->Checked());
    EXPECT_TRUE(f->EContrassenya->text().isEmpty());
    EXPECT_EQ(QDir(f->CarpetaDesti->SelectedSubdir()).canonicalPath(), QDir(desti.path()).canonicalPath());
}

// The installation's archive key: its button is there for the installation's supervisor only,
// who sees the key in groups; the warning under the password says what protects a copy without one.
TEST_P(DialegCopia, TheArchiveKeyIsShownToTheInstallationSupervisorOnly)
{
    EXPECT_TRUE(f->LAvisContrassenya->text().contains(QStringLiteral("clave de archivo"))) << f->LAvisContrassenya->text().toStdString();
    for (const bool supervisor : {false, true}) {
        SCOPED_TRACE(supervisor);
        context.SetEsSupervisorReal(supervisor);
        delete f;
        f = CreaFinestra<tZ72FinestraCopiaSeguretat>(1041, tZ72Opcions());
        f->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(f->BotoClauArxiu->isVisible(), supervisor);
        if (!supervisor)
            continue;
        RespostesMissatges respostes({QStringLiteral("Aceptar")});
        f->BotoClauArxiu->click();
        ASSERT_EQ(respostes.Textos.size(), 1);
        const QString clau = ClauArxiuInstalacio();
        ASSERT_EQ(clau.size(), 64);
        QStringList grups;
        for (int i = 0; i < 64; i += 8)
            grups << clau.mid(i, 8);
        EXPECT_TRUE(respostes.Textos[0].contains(grups.mid(0, 4).join(u' ') + u'\n' + grups.mid(4).join(u' ')))
            << respostes.Textos[0].toStdString();
    }
    context.SetEsSupervisorReal(false);
}

// The first backup without a password on an installation with no archive key yet: only the
// installation's supervisor makes it, shown to be written down; it is kept, and the backup runs,
// only once its last eight characters are typed back. Cancelled, nothing runs and no key is kept;
// anyone else is told to ask the supervisor; with a password no key is needed.
TEST_P(DialegCopia, TheFirstArchiveKeyIsShownAndConfirmedByTheSupervisorBeforeTheFirstBackup)
{
    ASSERT_TRUE(QFile::remove(FitxerClausArxiu()));
    TriaCarpeta();
    Marca(true, false, false, false, false);
    // Not the installation's supervisor: told, nothing run.
    context.SetEsSupervisorReal(false);
    {
        RespostesMissatges respostes({QStringLiteral("Aceptar")});
        f->BotoINTClick();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos[0].contains(QStringLiteral("su supervisor la crea"))) << respostes.Textos[0].toStdString();
    }
    EXPECT_TRUE(Execucions.isEmpty());
    EXPECT_TRUE(FaltaClauArxiuInstalacio());
    // With a password, no key is needed.
    f->EContrassenya->setText(QStringLiteral("clave"));
    f->BotoINTClick();
    EXPECT_EQ(Execucions.size(), 1);
    EXPECT_TRUE(FaltaClauArxiuInstalacio());
    Execucions.clear();
    f->show();
    f->EContrassenya->clear();

    context.SetEsSupervisorReal(true);
    QString mostrada;
    bool ambError = true;
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma);
        EnObrir<QDialog> pas([&](QDialog* d) {
            ASSERT_EQ(d->objectName(), QStringLiteral("Z72DialegClauArxiuNova"));
            mostrada = d->findChild<QLabel*>(QStringLiteral("LClauArxiuNova"))->text();
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("EConfirmacioClau"));
            auto* accepta = d->findChild<QPushButton*>(QStringLiteral("BotoAcceptaClau"));
            edit->setText(QStringLiteral("00000000"));
            ambError = accepta->isEnabled();
            if (!confirma) {
                d->reject();
                return;
            }
            const QStringList grups = mostrada.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QString& g : grups)
                if (g.size() == 8 && NormalitzaClauArxiu(QString(g).repeated(8)).size() == 64)
                    edit->setText(g.toLower());  // the last such group stays
            accepta->click();
        });
        f->show();
        f->BotoINTClick();
        EXPECT_TRUE(pas.Fet());
        EXPECT_FALSE(ambError) << "a wrong confirmation keeps nothing";
        if (!confirma) {
            EXPECT_TRUE(Execucions.isEmpty());
            EXPECT_TRUE(FaltaClauArxiuInstalacio());
            EXPECT_TRUE(f->isVisible());
            continue;
        }
        ASSERT_EQ(Execucions.size(), 1);
        const QString clau = ClauArxiuInstalacio();
        ASSERT_EQ(clau.size(), 64);
        EXPECT_TRUE(mostrada.contains(ClauArxiuEnGrups(clau).left(35))) << mostrada.toStdString();
        EXPECT_TRUE(mostrada.contains(QStringLiteral("fuera de este equipo"))) << mostrada.toStdString();
    }
    context.SetEsSupervisorReal(false);
}

TEST_P(DialegCopia, DataUncheckedMovesOffTheCompanyItems)
{
    f->RProgrames->SetItemIndex(0);
    f->CheckDades->SetChecked(false);
    EXPECT_EQ(f->RProgrames->ItemIndex(), 1);
    EXPECT_FALSE(f->RProgrames->Buttons(0)->isEnabled());
    EXPECT_FALSE(f->RProgrames->Buttons(3)->isEnabled());
    f->CheckDades->SetChecked(true);
    EXPECT_TRUE(f->RProgrames->Buttons(0)->isEnabled());
    EXPECT_TRUE(f->RProgrames->Buttons(3)->isEnabled());
}

TEST_P(DialegCopia, RetryShowsTheDialogAgain)
{
    TriaCarpeta();
    Marca(true, false, false, false, false);
    Resultats = {mrRetry};
    f->BotoINTClick();
    EXPECT_EQ(Execucions.size(), 1);
    EXPECT_TRUE(f->isVisible());
    f->BotoINTClick();
    EXPECT_EQ(Execucions.size(), 2);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), mrOk);
}

// The real run window: Esc asks, Yes cancels, no archive is left.
TEST_P(DialegCopia, RunWindowCancelledFromEsc)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
    o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("subdirdestino"), desti.path() + u'/');
    o.fPosaValorOpcio(QStringLiteral("contraseña"), QStringLiteral("x"));
    auto* run = CreaFinestra<TZ72FinestraCopiaSeguretat2>(1041, o);
    int preguntes = 0;
    run->ConfirmaCancelacio = [&] {
        ++preguntes;
        return true;
    };
    // Esc as soon as the run has started writing.
    QTimer esc;
    esc.setInterval(1);
    QObject::connect(&esc, &QTimer::timeout, [&] {
        if (run->ProgressBar->isVisible() && !run->LTabla->text().isEmpty()) {
            if (GetParam() == empresaprova::Motor::FirebirdIncrustat && !QFile::exists(QStringLiteral("screens/copia_run.png"))) {
                QDir().mkpath(QStringLiteral("screens"));
                run->grab().save(QStringLiteral("screens/copia_run.png"));
            }
            run->BotoESC->click();
        }
    });
    esc.start();
    const int resultat = run->exec();
    esc.stop();
    EXPECT_EQ(resultat, mrCancel);
    EXPECT_EQ(run->CodiSortida, 7);
    EXPECT_GE(preguntes, 1);
    EXPECT_TRUE(run->ImageCandau->isVisible() || run->ImageCandau->text().size() > 0);
    EXPECT_TRUE(QDir(desti.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    delete run;
}

// A backup run from the dialog by its button: when it has ended the user is told so, with the
// archive's full path, and the archive is there.
TEST_P(DialegCopia, ABackupThatEndsSaysWhereItsArchiveIs)
{
    TriaCarpeta();
    Marca(true, false, false, false, false);
    f->RProgrames->SetItemIndex(0);
    f->ExecutaCopia = nullptr;
    RespostesMissatges respostes({QStringLiteral("Aceptar")});
    QTest::mouseClick(f->BotoINT, Qt::LeftButton);
    ASSERT_TRUE(testsupport::Espera([&] { return !respostes.Textos.isEmpty(); }, 120000));
    const QStringList arxius = QDir(desti.path()).entryList(QDir::Files);
    ASSERT_EQ(arxius.size(), 1) << arxius.join(u' ').toStdString();
    const QString cami = QDir(desti.path()).absoluteFilePath(arxius.at(0));
    ASSERT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(respostes.Textos.at(0).contains(QStringLiteral("ha terminado"))) << respostes.Textos.at(0).toStdString();
    EXPECT_TRUE(respostes.Textos.at(0).contains(cami)) << respostes.Textos.at(0).toStdString() << " / " << cami.toStdString();
    EXPECT_EQ(respostes.Titols.at(0), DonaTextIdioma(1041));
    EXPECT_FALSE(f->isVisible());
}

// The message names every archive, by its full path; on the CD writer, by its name on the disc.
TEST(TextCopiaAcabada, NamesEachArchiveByItsPath)
{
    const QString a = QStringLiteral("/home/u/copias/KD_2026_0001_20260101.ZIP");
    const QString b = QStringLiteral("/home/u/copias/Z72_TEXT_COR_20260101.ZIP");
    const QString t = TextCopiaAcabada({a, b}, false);
    EXPECT_TRUE(t.contains(a + u'\n' + b)) << t.toStdString();
    const QString cd = TextCopiaAcabada({QStringLiteral("/tmp/staging/KD_2026_0001_20260101.ZIP")}, true);
    EXPECT_TRUE(cd.contains(QStringLiteral("disco"))) << cd.toStdString();
    EXPECT_TRUE(cd.contains(QStringLiteral("KD_2026_0001_20260101.ZIP")));
    EXPECT_FALSE(cd.contains(QStringLiteral("staging")));
}

// What is the same on every engine (the burn, the pictures of the dialog): on one.
class DialegCopiaIncrustat : public DialegCopia {};

// A backup to the CD writer: the archive is staged and burnt onto the writer's disc (here a
// fake writer whose "device" is a file that xorriso writes like a disc); a failed burn ends
// the run as cancelled with a message and keeps the archive staged.
TEST_P(DialegCopiaIncrustat, RunWindowBurnsTheArchiveOntoTheCdWriter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xorriso")).isEmpty()) {
        // scripts/install-deps installs it: missing under CI is a fault of the machine.
        if (testsupport::UnderCI())
            FAIL() << "xorriso is not installed (scripts/install-deps)";
        GTEST_SKIP() << "xorriso is not installed";
    }
    QTemporaryDir cd;
    ASSERT_TRUE(cd.isValid());
    const QString info = cd.filePath(QStringLiteral("info")), dispositius = cd.filePath(QStringLiteral("dev")),
                  staging = cd.filePath(QStringLiteral("staging")), disc = dispositius + QStringLiteral("/sr0");
    ASSERT_TRUE(QDir().mkpath(dispositius));
    QFile fi(info);
    ASSERT_TRUE(fi.open(QIODevice::WriteOnly));
    fi.write("CD-ROM information\n\ndrive name:\t\tsr0\nCan write CD-R:\t\t1\n");
    fi.close();
    QFile fd(disc);
    ASSERT_TRUE(fd.open(QIODevice::WriteOnly));
    fd.close();
    const tZ72EntornCDRW abans = EntornCDRW();
    tZ72EntornCDRW entorn;
    entorn.FitxerInfoCDROM = info;
    entorn.CarpetaDispositius = dispositius;
    entorn.CarpetaGravacio = staging;
    SetEntornCDRW(entorn);
    struct Restaura {
        tZ72EntornCDRW e;
        ~Restaura() { SetEntornCDRW(e); }
    } restaura{abans};

    const auto executa = [&](const std::function<void(TCDBurner&)>& prepara, int& codi) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
        o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
        // The folder tree names the writer by its device.
        o.fPosaValorOpcio(QStringLiteral("subdirdestino"), disc + u'/');
        auto* run = CreaFinestra<TZ72FinestraCopiaSeguretat2>(1041, o);
        run->PreparaGravadora = prepara;
        const int resultat = run->exec();
        codi = run->CodiSortida;
        EXPECT_TRUE(run->GravantCD);
        delete run;
        return resultat;
    };
    const auto fitxersStaging = [&] { return QDir(staging).entryList(QDir::Files); };

    int codi = -1;
    EXPECT_EQ(executa({}, codi), mrOk);
    EXPECT_EQ(codi, 0);
    EXPECT_TRUE(fitxersStaging().isEmpty()) << fitxersStaging().join(u',').toStdString();
    QProcess llista;
    llista.start(QStringLiteral("xorriso"), {QStringLiteral("-no_rc"), QStringLiteral("-indev"), disc,
                                             QStringLiteral("-ls"), QStringLiteral("/")});
    ASSERT_TRUE(llista.waitForFinished(60000));
    const QString disc1 = QString::fromLocal8Bit(llista.readAllStandardOutput());
    EXPECT_TRUE(disc1.contains(QStringLiteral(".ZIP"))) << disc1.toStdString();

    // The writer stops answering as a disc: the burn fails.
    RespostesMissatges respostes({QStringLiteral("Aceptar")});
    EXPECT_EQ(executa([&](TCDBurner&) {
                  QFile::remove(disc);
                  QDir().mkpath(disc);
              },
                      codi),
              mrCancel);
    EXPECT_EQ(codi, 7);
    ASSERT_EQ(respostes.Textos.size(), 1);
    // The message carries the writer's own last words.
    EXPECT_TRUE(respostes.Textos.at(0).contains(QStringLiteral("xorriso"))) << respostes.Textos.at(0).toStdString();
    EXPECT_EQ(fitxersStaging().size(), 1);
}

// Every caption of the dialog shows whole (its size hint fits the width it is given, inside its
// group), the fourth choice "Todos los programas / Todas las empresas del ejercicio ..." among them,
// and the dialog fits the screen, at 1024x768 and at 1366x768.
TEST_P(DialegCopiaIncrustat, CaptionsAreWholeAndTheDialogFitsAtBothScreenSizes)
{
    TriaCarpeta();
    ASSERT_EQ(f->RProgrames->Items().size(), 4);
    EXPECT_TRUE(f->RProgrames->Items().at(3).startsWith(QStringLiteral("Todos los programas / Todas las empresas")));
    QDir().mkpath(QStringLiteral("screens"));
    for (const QSize pantalla : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(pantalla.width());
        SetEntornPantallaProvider([pantalla] {
            EntornPantalla e;
            const QRect r(QPoint(0, 0), pantalla);
            e.monitor = {r, r};
            e.pantalla = {r, r};
            return e;
        });
        delete f;
        f = CreaFinestra<tZ72FinestraCopiaSeguretat>(1041, tZ72Opcions());
        f->show();
        QCoreApplication::processEvents();
        EXPECT_LE(f->frameGeometry().width(), pantalla.width());
        EXPECT_LE(f->frameGeometry().height(), pantalla.height());
        QList<std::pair<QWidget*, QString>> captions;
        for (int i = 0; i < 4; ++i) {
            QAbstractButton* b = f->RProgrames->Buttons(i);
            ASSERT_NE(b, nullptr);
            captions.push_back({b, b->text()});
        }
        for (tZ72CheckBox* c : {f->CheckDades, f->CheckImatgesAnnexesTotesEmpreses, f->CheckDocuments,
                                f->CheckConfiguracioTerminals, f->CheckTextosCorrespondencia, f->CEsborrar})
            captions.push_back({c, c->Caption()});
        for (const auto& [c, text] : captions) {
            EXPECT_TRUE(c->isVisible()) << text.toStdString();
            EXPECT_LE(c->sizeHint().width(), c->width()) << text.toStdString();
            // Inside the frame of its group, not under its edge.
            QWidget* grup = c->parentWidget();
            while (grup && !qobject_cast<QGroupBox*>(grup))
                grup = grup->parentWidget();
            ASSERT_NE(grup, nullptr);
            const QRect r(c->mapTo(grup, QPoint(0, 0)), c->size());
            EXPECT_TRUE(grup->rect().contains(r)) << text.toStdString() << " right " << r.right() << " in "
                                                          << grup->width();
        }
        // The note under the password, for either password state, in the height it has.
        for (const QString& clau : {QString(), QStringLiteral("abc")}) {
            f->EContrassenya->setText(clau);
            QLabel* avis = f->LAvisContrassenya;
            EXPECT_LE(avis->heightForWidth(avis->width()), avis->height()) << avis->text().toStdString();
        }
        f->EContrassenya->clear();
        EXPECT_TRUE(f->grab().save(QStringLiteral("screens/copia_dialog_%1x%2.png").arg(pantalla.width()).arg(pantalla.height())));
    }
    SetEntornPantallaProvider(nullptr);
}

TEST_P(DialegCopiaIncrustat, PictureOfTheDialog)
{
    TriaCarpeta();
    QDir().mkpath(QStringLiteral("screens"));
    EXPECT_TRUE(f->grab().save(QStringLiteral("screens/copia_dialog.png")));
    f->EContrassenya->setText(QStringLiteral("abc"));
    EXPECT_TRUE(f->grab().save(QStringLiteral("screens/copia_dialog_password.png")));
}

EMPRESA_PROVA_MOTORS(DialegCopia);
EMPRESA_PROVA_NOMES(DialegCopiaIncrustat, empresaprova::Motor::FirebirdIncrustat);
