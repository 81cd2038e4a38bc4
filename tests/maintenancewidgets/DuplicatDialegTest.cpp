// The duplicate, duplicate-restore and rebuild dialogs offscreen: on Firebird (embedded and the
// test server) a duplicate made, listed, restored and deleted from the dialogs with the event
// log's entries, a damaged duplicate refused with the company left as it was, and a damaged
// company copied and mended with what was lost shown; on MariaDB the dialogs say plainly that
// they do not apply and run nothing.
#include "EmpresaAmbTaulaDuplicat.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.Duplicat.h"
#include "Z72.Operacions.DuplicatRecuperacio.h"
#include "Z72.Operacions.Reconstruccio.h"
#include "Z72.Util.Hooks.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <gtest/gtest.h>


namespace {

class DialegsDuplicat : public empresaprova::EmpresaAmbTaulaDuplicat {
protected:
    void SetUp() override
    {
        empresaprova::EmpresaAmbTaulaDuplicat::SetUp();
        // The restore closes the company before its back end runs, which then asks the user's
        // right in it as the program's start-up wires it: here he has it.
        glob->OnTeDretEnEmpresa = [](const QString&, const QString&, qint32) { return true; };
    }
    template <class T>
    T* Obre()
    {
        T* f = CreaFinestra<T>(0, tZ72Opcions());
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    QStringList Duplicats() const
    {
        return QDir(DonaRutaBDFireBird(tZ72Duplicats::Carpeta(QStringLiteral("C")))).entryList(QDir::Files);
    }
    QString Registre() const
    {
        QFile f(FitxerRegistreEsdeveniments());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_P(DialegsDuplicat, DuplicateListedRestoredAndDeletedFromTheDialogsOnFirebirdOnly)
{
    if (EsMySQL()) {
        // Duplicates are the Firebird server's: neither dialog runs anything, and the menu's
        // handlers do not open them.
        auto* d = Obre<TZ72FinestraDuplicat>();
        EXPECT_FALSE(d->ComboDisc->isVisible());
        EXPECT_FALSE(d->BotoINT->isEnabled());
        EXPECT_TRUE(d->Memo->toPlainText().contains(DonaTextIdioma(kTextNomesFirebird)));
        delete d;
        auto* r = Obre<TZ72FinestraDuplicatRecupera>();
        EXPECT_EQ(r->Reixa->rowCount(), 0);
        EXPECT_FALSE(r->BotoINT->isEnabled());
        EXPECT_FALSE(r->BotoSUP->isEnabled());
        delete r;
        EXPECT_EQ(MostraDuplicat(), int(mrCancel));
        EXPECT_EQ(MostraRecuperaDuplicat(), int(mrCancel));
        return;
    }
    // The duplicate: the server's disk, run, the file and the event.
    auto* d = Obre<TZ72FinestraDuplicat>();
    d->Ara = [] { return QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)); };
    EXPECT_TRUE(d->ComboDisc->isVisible());
    EXPECT_EQ(d->ComboDisc->currentData().toString(), QStringLiteral("C"));
    EXPECT_TRUE(d->Titol->text().endsWith(context.NumEmpresa())) << d->Titol->text().toStdString();
    EXPECT_EQ(d->LEmpresa->text(), QStringLiteral("BAR SOL"));
    ASSERT_TRUE(d->BotoINT->isEnabled());
    d->BotoINT->click();
    EXPECT_TRUE(d->FinalitzatOK);
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
    EXPECT_EQ(Duplicats(), QStringList{QStringLiteral("KD_2026_0001#42415220534F4C#20260203040506.dup")});
    EXPECT_TRUE(Registre().contains(QStringLiteral("Archivo Destino: KD_2026_0001#42415220534F4C#20260203040506.dup")));
    EXPECT_TRUE(Registre().contains(QStringLiteral("Empresa: 0001 BAR SOL")));
    delete d;

    // Changed afterwards; the restore dialog lists it, restores it and opens the company again.
    Executa(QStringLiteral("UPDATE KDZDUP SET T_TEXT='PERDUT'"));
    auto* r = Obre<TZ72FinestraDuplicatRecupera>();
    ASSERT_EQ(r->Reixa->rowCount(), 1);
    QDir().mkpath(QStringLiteral("screens"));
    EXPECT_TRUE(r->grab().save(QStringLiteral("screens/duplicat_recupera.png")));
    EXPECT_EQ(r->ComboExercici->itemText(0), DonaTextIdioma(kTextTotsExercicis));
    EXPECT_EQ(r->ComboExercici->currentText(), QStringLiteral("2026"));
    const QStringList fila{r->Reixa->item(0, 0)->text(), r->Reixa->item(0, 1)->text(), r->Reixa->item(0, 2)->text(),
                           r->Reixa->item(0, 3)->text(), r->Reixa->item(0, 4)->text()};
    EXPECT_EQ(fila, QStringList({QStringLiteral("1"), QStringLiteral("BAR SOL"), QStringLiteral("2026"),
                                 QStringLiteral("03/02/26"), QStringLiteral("04:05:06")}));
    EXPECT_TRUE(r->Reixa->item(0, 5)->text().endsWith(QStringLiteral("KB"))) << r->Reixa->item(0, 5)->text().toStdString();
    ASSERT_TRUE(r->BotoINT->isEnabled());
    r->BotoINT->click();
    EXPECT_EQ(r->result(), int(QDialog::Accepted));
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP")).toString().trimmed(), QStringLiteral("ABANS"));
    EXPECT_TRUE(Registre().contains(QStringLiteral("Empresa Origen: 0001 BAR SOL")));
    delete r;

    // Deleted after the question; answering No keeps it.
    r = Obre<TZ72FinestraDuplicatRecupera>();
    {
        RespostesMissatges respostes({QStringLiteral("No"), QStringLiteral("Si")});
        r->BotoSUP->click();
        EXPECT_EQ(r->Reixa->rowCount(), 1);
        r->BotoSUP->click();
        EXPECT_EQ(respostes.Textos.value(1), DonaTextIdioma(kTextConfirmaEsborrar));
    }
    EXPECT_EQ(r->Reixa->rowCount(), 0);
    EXPECT_TRUE(Duplicats().isEmpty());
    EXPECT_FALSE(r->BotoINT->isEnabled());
    EXPECT_TRUE(Registre().contains(CapcaleraEsdeveniment(kRegistreEsborratDuplicat)));
    delete r;
}

TEST_P(DialegsDuplicat, RebuildValidatesOnFirebirdAndSaysWhatDoesNotApplyElsewhere)
{
    auto* f = Obre<TZ72FinestraReconstruccio>();
    EXPECT_TRUE(f->Memo->toPlainText().startsWith(DonaTextIdioma(kTextMemoReconstruccio)));
    if (EsMySQL()) {
        EXPECT_FALSE(f->BotoINT->isEnabled());
        EXPECT_TRUE(f->Memo->toPlainText().contains(DonaTextIdioma(kTextValidacioNoDisponible)));
        delete f;
        return;
    }
    QDir().mkpath(QStringLiteral("screens"));
    EXPECT_TRUE(f->grab().save(QStringLiteral("screens/reconstruccio.png")));
    ASSERT_TRUE(f->BotoINT->isEnabled());
    f->BotoINT->click();
    EXPECT_TRUE(f->Validada);
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP")).toString().trimmed(), QStringLiteral("ABANS"));
    EXPECT_TRUE(Registre().contains(CapcaleraEsdeveniment(kRegistreReconstruccio)));
    delete f;
}

// Duplicates and the server's repair are Firebird's: these cases run on its two engines.
class DialegsDuplicatFirebird : public DialegsDuplicat {};

TEST_P(DialegsDuplicatFirebird, ATruncatedDuplicateIsRefusedAndTheUserTold)
{
    Omple(3000);
    tZ72Duplicats duplicats(context);
    ASSERT_TRUE(duplicats.CreaCarpeta(QStringLiteral("C")));
    QString fitxer;
    ASSERT_TRUE(duplicats.Duplica(QStringLiteral("C"), QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)), {}, fitxer));
    const QString carpeta = DonaRutaBDFireBird(tZ72Duplicats::Carpeta(QStringLiteral("C"))) + u'/';
    {
        QFile sa(carpeta + fitxer);
        QFile tallat(carpeta + QStringLiteral("KD_2026_0001#42415220534F4C#20260203050000.dup"));
        ASSERT_TRUE(sa.open(QIODevice::ReadOnly) && tallat.open(QIODevice::WriteOnly));
        tallat.write(sa.readAll().left(sa.size() / 2));
    }
    Executa(QStringLiteral("UPDATE KDZDUP SET T_TEXT = 'VIU' WHERE R_ID = 1"));
    const QStringList dades = QDir(QFileInfo(BD()).absolutePath()).entryList(QDir::Files);

    auto* r = Obre<TZ72FinestraDuplicatRecupera>();
    ASSERT_EQ(r->Reixa->rowCount(), 2);
    r->Reixa->selectRow(1);
    ASSERT_EQ(r->Reixa->item(1, 4)->text(), QStringLiteral("05:00:00"));
    {
        RespostesMissatges respostes({QStringLiteral("Aceptar")});
        r->BotoINT->click();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.value(0).contains(DonaTextIdioma(kTextRecuperacioFallada)));
        EXPECT_TRUE(respostes.Textos.value(0).contains(QStringLiteral("no se han modificado")))
            << respostes.Textos.value(0).toStdString();
    }
    // The company open again as it was, nothing beside its file, the dialog usable.
    EXPECT_NE(r->result(), int(QDialog::Accepted));
    EXPECT_FALSE(r->FinalitzatOK);
    EXPECT_TRUE(r->Reixa->isVisible());
    EXPECT_TRUE(r->BotoINT->isEnabled());
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP")).toInt(), 3001);
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP WHERE R_ID = 1")).toString().trimmed(), QStringLiteral("VIU"));
    EXPECT_EQ(QDir(QFileInfo(BD()).absolutePath()).entryList(QDir::Files), dades);
    EXPECT_FALSE(Registre().contains(CapcaleraEsdeveniment(kRegistreRecuperacioDuplicat)));

    // The sound one restores, and the file set aside is gone once the company opens.
    r->Reixa->selectRow(0);
    r->BotoINT->click();
    EXPECT_EQ(r->result(), int(QDialog::Accepted));
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(Valor(QStringLiteral("SELECT T_TEXT FROM KDZDUP WHERE R_ID = 1")).toString().trimmed(), QStringLiteral("ABANS"));
    EXPECT_EQ(QDir(QFileInfo(BD()).absolutePath()).entryList(QDir::Files), dades);
    EXPECT_EQ(QFileInfo(BD()).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    delete r;
}

TEST_P(DialegsDuplicatFirebird, RebuildOfADamagedCompanyShowsWhatTheMendDropped)
{
    Omple(6000);
    DanyaPagines(3);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    context.SetEsSupervisorReal(true);
    auto* f = Obre<TZ72FinestraReconstruccio>();
    {
        RespostesMissatges respostes({QStringLiteral("Aceptar")});
        f->BotoINT->click();
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(f->Reparacio.Danys);
        if (!f->Reparacio.Reparada) {
            // The engine does not always mend every torn page in one pass: the user is told, with
            // the copy taken before the mend named and kept.
            ASSERT_FALSE(f->Reparacio.Copia.isEmpty());
            EXPECT_TRUE(respostes.Textos.value(0).contains(f->Reparacio.Copia)) << respostes.Textos.value(0).toStdString();
            EXPECT_TRUE(QFileInfo::exists(f->Reparacio.Copia));
            delete f;
            return;
        }
        EXPECT_GT(f->Reparacio.Registres, 0);
        EXPECT_TRUE(respostes.Textos.value(0).contains(QString::number(f->Reparacio.Registres) + QStringLiteral(" registros")))
            << respostes.Textos.value(0).toStdString();
        EXPECT_TRUE(respostes.Textos.value(0).contains(f->Reparacio.Copia));
    }
    EXPECT_TRUE(f->Validada);
    EXPECT_TRUE(QFileInfo::exists(f->Reparacio.Copia));
    ASSERT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDZDUP")).toLongLong(), 6001 - f->Reparacio.Registres);
    EXPECT_TRUE(Registre().contains(CapcaleraEsdeveniment(kRegistreReconstruccio)));
    delete f;
}

}  // namespace

EMPRESA_PROVA_MOTORS(DialegsDuplicat);
// Damaged files are read on the embedded engine only: a server keeps the pages it read before the
// damage in its cache, and a server that a damaged file upsets would take every other test with it.
INSTANTIATE_TEST_SUITE_P(Motors, DialegsDuplicatFirebird, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
