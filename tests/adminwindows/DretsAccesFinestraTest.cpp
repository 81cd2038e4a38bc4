// The access-group editor on a test company: levels changed on screen, new groups through the
// question dialog, deletion, the closing question and the operations tree built from the
// rights tree or from a menu description. Dialogs are answered from the test with timers.
#include "EmpresaProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.TreeView2Fonts.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Operacions.MantenimentDretsAcces.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTableView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

using empresaprova::EmpresaProva;

namespace {

// Answers, in order, the question dialogs of new groups (the name to type; an empty entry
// cancels the dialog) and the message boxes (the button to press: "Si", "No", "Aceptar",
// "Cancelar"). Keeps the texts of the messages.
class Guio {
public:
    // The answers come from a timer because the click that opens a modal dialog does not return
    // until the dialog closes; meanwhile the dialog's own event loop keeps the timer running. A
    // Guio must therefore exist before the click.
    Guio(QStringList parNoms, QStringList parBotons) : fNoms(std::move(parNoms)), fBotons(std::move(parBotons))
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Respon(); });
        fTimer.start();
    }
    QStringList Missatges;
    int Dialegs = 0;

private:
    // Handles at most one dialog per tick. A tick with no visible modal window, or with the one
    // already answered, does nothing and leaves the lists as they are.
    void Respon()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == fDarrer)
            return;
        if (auto* f = qobject_cast<TZ72TRARF*>(w)) {
            // Remembered before the click, so that a later tick that still finds this dialog
            // active does not use up a second answer on it.
            fDarrer = w;
            ++Dialegs;
            // An exhausted list gives a null string, which cancels, so an unexpected extra dialog
            // does not leave the test waiting. Only null cancels: a name made of blanks is typed
            // and accepted like any other.
            const QString nom = fNoms.isEmpty() ? QString() : fNoms.takeFirst();
            auto* edit = f->FinestraOpcions->findChild<tZ72Edit*>(QStringLiteral("NombreNivel"));
            if (nom.isNull() || !edit) {
                f->BotoESC->click();
                return;
            }
            edit->setText(nom);
            f->BotoINT->click();
        } else if (auto* d = qobject_cast<TZ72DLGF*>(w)) {
            fDarrer = w;
            // The text is read before answering, while the dialog is sure to exist.
            Missatges << d->Texto->toPlainText();
            const QString boto = fBotons.isEmpty() ? QStringLiteral("Cancelar") : fBotons.takeFirst();
            auto* b = d->findChild<tZ72BotoLlarg*>(boto);
            // If the wanted button is missing or hidden the dialog is rejected, so a wrong script
            // shows up in the test's expectations instead of blocking it.
            if (b && b->isVisible())
                b->click();
            else
                d->reject();
        }
    }
    QStringList fNoms;
    QStringList fBotons;
    QTimer fTimer;
    // A QPointer turns null when the dialog is destroyed, so a later dialog created at the same
    // address is not mistaken for the answered one.
    QPointer<QWidget> fDarrer;
};


// The operations of the tests: a parent with three children and a predefined one, a single
// node with the four levels, a node with no choice.
void DeclaraOperacionsProva(tZ72DretsAcces& d)
{
    // Available both with and without an open company, so availability does not affect what the
    // tests see.
    const auto sempre = ConjuntDisponibilitat({aoTancada, aoOberta});
    d.DefineixAcces(9100, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, sempre);
    d.DefineixAcces(9101, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, sempre);
    d.DefineixAcces(9102, ConjuntAccessos({AcNingun, AcTotal}), AcTotal, sempre);
    d.DefineixAcces(9103, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, sempre);
    // The last argument is the child that starts as the predefined one, 9101; the tests move that
    // mark to 9102 and 9103.
    d.DefineixRelacioPareFills(9100, {9101, 9102, 9103}, 9101);
    // AcTotal is the starting level, the one 9200 shows while a group has nothing else saved for
    // it.
    d.DefineixAcces(9200, ConjuntAccessos({AcNingun, AcLectura, AcNomesAlta, AcTotal}), AcTotal, sempre);
    d.DefineixAcces(9300, ConjuntAccessos({AcTotal}), AcTotal, sempre);
}

class DretsAccesFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        ASSERT_TRUE(fLang.isValid());
        QFile f(fLang.filePath(QStringLiteral("ZZLANG01.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The texts carry marks that the window must resolve: "&Cocina#Central" is expected in the
        // tree as "Cocina Central", and "Cuentas$Facturas" as "Facturas".
        f.write("100\tAviso\n1200\tNiveles de Acceso a las Operaciones\n1201\tNiveles de &Acceso\n"
                "1202\t&Operaciones / Opciones\n1204\tNombre del nivel\n1205\tNuevo Nivel de Acceso\n"
                "1206\tNo se puede crear un nivel de acceso con este nombre.\n"
                "1207\tHay niveles de acceso modificados. ¿Desea grabar los cambios?\n"
                "1208\tN$Nuevo#Nivel\n1210\tPredeterminado\n1211\tSupervisor\n1212\tSólo Lectura\n"
                "1213\tSin Acceso\n1214\tP$Operación#Predefinida\n1215\tT$Tipo#Acceso\n"
                "1216\t¿Desea borrar el nivel de acceso \"%1\"?\n9100\t&Cocina#Central\n9101\tComandas\n"
                "9102\tCuentas$Facturas\n9200\tBarra\n5024\t|Aceptar (Intro)\n");
        // Closed before the catalogues are installed, so that the buffered text is on disk when
        // they read it.
        f.close();
        // The directory and the four text sources are global. They are kept here, before
        // InstallaIdiomes changes them, so that TearDown can put them back.
        fDirectoriIdioma = tZ72Idioma::DirectoriPerDefecte();
        for (int n = 0; n <= 3; ++n)
            fFonts[n] = DonaTextSource(n);
        InstallaIdiomes(fLang.path() + QLatin1Char('/'), QStringLiteral("ZZ"), 1);
        // Must be set before the reload below, which builds the rights tree with these operations
        // in it.
        HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces = DeclaraOperacionsProva;
        // With no menu description the window builds its tree from the rights tree; the menu test
        // sets its own.
        OnDonaMenuPrincipalDrets = nullptr;
        RecarregaDretsAcces(GrupAccesPredeterminat);
        // The installation's supervisor, who may change the built-in groups too.
        context.SetEsSupervisorReal(true);
    }
    void TearDown() override
    {
        context.SetEsSupervisorReal(false);
        delete fFinestra.data();
        OnDonaMenuPrincipalDrets = nullptr;
        HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces = nullptr;
        // The language catalogues go back to what the other tests expect.
        Idioma().TancaLlibreria();
        for (int n = 1; n <= 3; ++n)
            IdiomaLlistats(n).TancaLlibreria();
        // The directory and sources are restored only after the test catalogues are closed, and
        // before the base class takes the company down.
        tZ72Idioma::SetDirectoriPerDefecte(fDirectoriIdioma);
        for (int n = 0; n <= 3; ++n)
            SetTextSource(n, fFonts[n]);
        EmpresaProva::TearDown();
    }

    TZ72DretsAccesMFf* Obre()
    {
        auto* f = new TZ72DretsAccesMFf(nullptr, CodiOperacioDretsAcces, tZ72Opcions());
        // Kept at once, so TearDown deletes the window even when a test stops halfway. It holds
        // only the latest window: a test that opens two deletes the first itself.
        fFinestra = f;
        f->ExecutaFormCreate();
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        Processa();
        return f;
    }

    // Selects a node of the tree as the user would (with the tree focused).
    static void Selecciona(TZ72DretsAccesMFf* f, qint32 codi)
    {
        QTreeWidgetItem* n = f->NodeCodi(codi);
        // This fatal failure ends only the helper; the calling test goes on with its next line.
        ASSERT_NE(n, nullptr) << codi;
        f->Operacions->setFocus();
        f->Operacions->setCurrentItem(n);
        Processa();
    }

    // Reads the group from the database, not from the screen. The marker tells a group that does
    // not exist from one stored with an empty text, which is valid.
    static QString Desat(const QString& grup)
    {
        bool trobat = false;
        QString text;
        LlegeixGrupAcces(grup, trobat, text);
        return trobat ? text : QStringLiteral("<no existe>");
    }

    static QStringList Files(TZ72DretsAccesMFf* f)
    {
        QStringList r;
        // Cells takes the column first and then the row, so this walks down the first column.
        for (int i = 0; i < f->Nivells->RowCount(); ++i)
            r << f->Nivells->Cells(0, i);
        return r;
    }

    // The directory is removed with the fixture, so the catalogue file is there for the whole
    // test.
    QTemporaryDir fLang;
    QString fDirectoriIdioma;
    std::shared_ptr<const TextSource> fFonts[4];
    QPointer<TZ72DretsAccesMFf> fFinestra;
};

TEST_P(DretsAccesFinestra, LevelsChangeAndANewGroupIsCreatedThroughTheDialog)
{
    TZ72DretsAccesMFf* f = Obre();
    // The four built-in groups take rows 0 to 3 in this order, so the company's own groups start
    // at row 4. Other tests count on these row numbers.
    EXPECT_EQ(Files(f), (QStringList{"Predeterminado", "Supervisor", "Sólo Lectura", "Sin Acceso"}));
    EXPECT_EQ(f->FilaMostrada(), 0);
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    // 9300 allows a single level, so it shows the fixed image instead of the image of a level.
    EXPECT_EQ(f->ImatgeCodi(9300), TZ72DretsAccesMFf::ImatgeFixa);
    EXPECT_EQ(f->NodeCodi(9100)->text(0), QStringLiteral("Cocina Central"));
    EXPECT_EQ(f->NodeCodi(9102)->text(0), QStringLiteral("Facturas"));

    // Four levels: full, none, read, create only.
    Selecciona(f, 9200);
    EXPECT_TRUE(f->Boto2LinB->isVisible());
    EXPECT_FALSE(f->Boto2LinC->isVisible());
    // Each click moves to the next allowed level and wraps round after the last. Starting at
    // AcTotal, the six clicks give none, read, create only, full, none and read, so the test goes
    // on with 9200 at AcLectura.
    const int esperats[] = {AcNingun, AcLectura, AcNomesAlta, AcTotal, AcNingun, AcLectura};
    for (int nivell : esperats) {
        f->Boto2LinB->click();
        EXPECT_EQ(f->ImatgeCodi(9200), nivell);
    }
    EXPECT_TRUE(f->NivellModificat);

    // The new group takes the levels on screen.
    Guio guio({QStringLiteral("  Cocina  ")}, {});
    f->Boto2LinA->click();
    EXPECT_EQ(guio.Dialegs, 1);
    EXPECT_TRUE(guio.Missatges.isEmpty()) << guio.Missatges.join('\n').toStdString();
    EXPECT_EQ(Files(f).size(), 5);
    EXPECT_EQ(f->Nivells->Cells(0, f->FilaMostrada()), QStringLiteral("Cocina"));
    EXPECT_TRUE(f->BotoSUP->isEnabled());
    // Written as soon as it is created, and only with what differs from the starting levels: 9200
    // at read gives "9200=L", and the operations still at full leave no line.
    EXPECT_EQ(Desat(QStringLiteral("Cocina")), QStringLiteral("9200=L"));
    EXPECT_EQ(f->ImatgeCodi(9200), AcLectura);

    // A second change in the new group; confirming writes it and the stashed default group.
    Selecciona(f, 9101);
    f->Boto2LinB->click();
    EXPECT_EQ(f->ImatgeCodi(9101), AcNingun);
    f->BotoINT->click();
    EXPECT_EQ(f->result(), mrOk);
    // The last line has no level for 9100, only its predefined child after the comma. Setting 9101
    // to none took the mark from it and passed it to 9102, the next child with access.
    EXPECT_EQ(Desat(QStringLiteral("Cocina")), QStringLiteral("9101=N\r\n9200=L\r\n9100=,9102"));
    EXPECT_EQ(Desat(QStringLiteral("Predeterminado")), QStringLiteral("9200=L"));
    // The logged-in user's own group is loaded again at once (and adjusted to the user).
    EXPECT_EQ(DretsAccesPrograma().QuinAccesHiHa(9200, false), GLOB().EsSupervisor() ? AcTotal : AcLectura);

    f->grab().save(QStringLiteral("/tmp/grupwin.png"));
}

// The strongest difference of lightness between the most common colour of an image (its
// background) and any other pixel (its text), 0 to 255.
int ContrastText(const QImage& img)
{
    QHash<QRgb, int> vegades;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++vegades[img.pixel(x, y)];
    QRgb fons = 0;
    int mes = -1;
    for (auto it = vegades.cbegin(); it != vegades.cend(); ++it)
        if (it.value() > mes) {
            mes = it.value();
            fons = it.key();
        }
    const int llumFons = qGray(fons);
    int contrast = 0;
    for (auto it = vegades.cbegin(); it != vegades.cend(); ++it)
        contrast = std::max(contrast, std::abs(qGray(it.key()) - llumFons));
    return contrast;
}

TEST_P(DretsAccesFinestra, EveryLevelIsReadableWhereverTheCursorStands)
{
    TZ72DretsAccesMFf* f = Obre();
    QTableView* vista = f->Nivells->Site();
    for (int cursor = 0; cursor < f->Nivells->RowCount(); ++cursor) {
        ASSERT_TRUE(f->Nivells->Posiciona(0, cursor));
        Processa();
        // One picture for each cursor position. visualRect gives viewport coordinates, so the
        // cells can be cut straight out of a picture of the viewport.
        const QImage img = vista->viewport()->grab().toImage();
        for (int fila = 0; fila < f->Nivells->RowCount(); ++fila) {
            const QRect cella = vista->visualRect(vista->model()->index(fila, 0));
            EXPECT_GE(ContrastText(img.copy(cella)), 100)
                << "level " << fila << " with the cursor on " << cursor;
        }
    }
    // For a look by eye, beside the test program.
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(carpeta);
    f->grab().save(carpeta + QStringLiteral("/nivells-acces.png"));
}

TEST_P(DretsAccesFinestra, DuplicateBuiltInAndEmptyNamesAreRefused)
{
    // Saved before the window opens, so the name is already taken in its list; the empty text
    // means no differences from the starting levels.
    GravaGrupAcces(QStringLiteral("Cocina"), QString());
    TZ72DretsAccesMFf* f = Obre();
    ASSERT_EQ(Files(f).size(), 5);
    // Refused names bring the dialog back; an empty name ends without a group.
    {
    // Four dialogs but three messages: the existing name and the two built-in names are refused,
    // and the blank name ends the loop without a word. The built-in names are typed in another
    // case, so the comparison must ignore case.
    Guio guio({QStringLiteral("Cocina"), QStringLiteral("sólo lectura"), QStringLiteral("SIN ACCESO"),
               QStringLiteral("   ")},
              {QStringLiteral("Aceptar"), QStringLiteral("Aceptar"), QStringLiteral("Aceptar")});
    f->Boto2LinA->click();
    EXPECT_EQ(guio.Dialegs, 4);
    ASSERT_EQ(guio.Missatges.size(), 3);
    for (const QString& m : guio.Missatges)
        EXPECT_TRUE(m.startsWith(QStringLiteral("No se puede crear"))) << m.toStdString();
    EXPECT_EQ(Files(f).size(), 5);
    EXPECT_EQ(Desat(QStringLiteral("   ")), QStringLiteral("<no existe>"));
    EXPECT_EQ(f->FilaMostrada(), 0);
    }

    // Cancelling the dialog creates nothing either.
    Guio cancel({QString()}, {});
    f->Boto2LinA->click();
    EXPECT_EQ(cancel.Dialegs, 1);
    EXPECT_EQ(Files(f).size(), 5);
}

TEST_P(DretsAccesFinestra, ACompanySupervisorChangesOnlyTheCompanysOwnGroups)
{
    GravaGrupAcces(QStringLiteral("Cocina"), QString());
    // Whatever is stored now, or the marker if there is nothing, is what must still be there at
    // the end.
    const QString abans = Desat(QStringLiteral("Predeterminado"));
    // Takes back what SetUp granted, before the window opens and reads it.
    context.SetEsSupervisorReal(false);
    TZ72DretsAccesMFf* f = Obre();
    ASSERT_EQ(f->FilaMostrada(), 0);
    // The default group: no button, and the change asked for anyway does nothing.
    Selecciona(f, 9200);
    const int nivell = f->ImatgeCodi(9200);
    EXPECT_FALSE(f->Boto2LinB->isEnabled());
    // Called directly because a disabled button only stops clicks; the method itself must refuse
    // the change as well.
    f->CanviaAccesATreeNode();
    EXPECT_EQ(f->ImatgeCodi(9200), nivell);
    Selecciona(f, 9103);
    f->CanviaPredefinitATreeNode();
    // The user-role data of a node is 1 for the predefined child of its parent and 0 for the
    // others.
    EXPECT_EQ(f->NodeCodi(9103)->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_FALSE(f->NivellModificat);

    // A group of its own it changes.
    f->Nivells->SetRow(4);
    Processa();
    Selecciona(f, 9200);
    EXPECT_TRUE(f->Boto2LinB->isEnabled());
    f->Boto2LinB->click();
    EXPECT_TRUE(f->NivellModificat);
    f->BotoINT->click();
    EXPECT_EQ(f->result(), mrOk);
    // The group was stored with an empty text, so any text now shows that the change was written.
    EXPECT_NE(Desat(QStringLiteral("Cocina")), QString());
    EXPECT_EQ(Desat(QStringLiteral("Predeterminado")), abans);
}

TEST_P(DretsAccesFinestra, DeletingAGroupKeepsTheRowAndDropsItsPendingChanges)
{
    GravaGrupAcces(QStringLiteral("Barra"), QStringLiteral("9200=N"));
    GravaGrupAcces(QStringLiteral("Terraza"), QString());
    TZ72DretsAccesMFf* f = Obre();
    ASSERT_EQ(Files(f), (QStringList{"Predeterminado", "Supervisor", "Sólo Lectura", "Sin Acceso", "Barra", "Terraza"}));
    for (int fila = 0; fila < 4; ++fila) {
        f->Nivells->SetRow(fila);
        Processa();
        EXPECT_EQ(f->FilaMostrada(), fila);
        EXPECT_FALSE(f->BotoSUP->isEnabled()) << fila;
    }
    f->Nivells->SetRow(4);
    Processa();
    EXPECT_EQ(f->ImatgeCodi(9200), AcNingun);
    Selecciona(f, 9200);
    f->Boto2LinB->click();  // a pending change of the group about to go
    {
        Guio guio({}, {QStringLiteral("Si")});
        f->BotoSUP->click();
        ASSERT_EQ(guio.Missatges.size(), 1);
        EXPECT_TRUE(guio.Missatges.at(0).contains(QStringLiteral("\"Barra\"")));
    }
    EXPECT_EQ(Desat(QStringLiteral("Barra")), QStringLiteral("<no existe>"));
    EXPECT_EQ(Files(f).size(), 5);
    // The row number stays and the next group moves up into it: "Terraza" was in row 5 and is now
    // in row 4.
    EXPECT_EQ(f->FilaMostrada(), 4);
    EXPECT_EQ(f->Nivells->Cells(0, 4), QStringLiteral("Terraza"));
    // The last row goes: the new last row is shown.
    {
        Guio guio({}, {QStringLiteral("Si")});
        f->BotoSUP->click();
    }
    // Row 4 no longer exists, so the row shown drops to 3, "Sin Acceso", a built-in group that
    // cannot be deleted.
    EXPECT_EQ(f->FilaMostrada(), 3);
    EXPECT_FALSE(f->BotoSUP->isEnabled());
    // Nothing pending: closing asks nothing and brings no deleted group back.
    {
        // With no answers prepared, a message would still be recorded and then cancelled, so the
        // empty list proves that none appeared.
        Guio guio({}, {});
        f->BotoINT->click();
        EXPECT_TRUE(guio.Missatges.isEmpty());
    }
    // Checked again after Accept, because a change still pending for "Barra" would have written
    // the deleted group back.
    EXPECT_EQ(Desat(QStringLiteral("Barra")), QStringLiteral("<no existe>"));
}

TEST_P(DretsAccesFinestra, ClosingAsksAboutPendingGroups)
{
    TZ72DretsAccesMFf* f = Obre();
    Selecciona(f, 9200);
    f->Boto2LinB->click();
    {
        Guio guio({}, {QStringLiteral("Cancelar")});
        f->BotoESC->click();
        EXPECT_EQ(guio.Missatges.size(), 1);
    }
    EXPECT_TRUE(f->isVisible());
    {
        Guio guio({}, {QStringLiteral("No")});
        f->BotoESC->click();
        EXPECT_EQ(guio.Missatges.size(), 1);
    }
    EXPECT_FALSE(f->isVisible());
    // The default group has no stored text until a change to it is saved, so the marker shows that
    // "No" wrote nothing.
    EXPECT_EQ(Desat(QStringLiteral("Predeterminado")), QStringLiteral("<no existe>"));
    // Deleted here because the next Obre makes fFinestra point to the new window, and TearDown
    // would no longer reach this one.
    delete f;

    TZ72DretsAccesMFf* g = Obre();
    Selecciona(g, 9200);
    g->Boto2LinB->click();
    {
        Guio guio({}, {QStringLiteral("Si")});
        g->BotoESC->click();
        EXPECT_EQ(guio.Missatges.size(), 1);
    }
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(Desat(QStringLiteral("Predeterminado")), QStringLiteral("9200=N"));
}

TEST_P(DretsAccesFinestra, PredefinedChildFollowsTheLevelsAndBuiltInGroupsAreFixed)
{
    TZ72DretsAccesMFf* f = Obre();
    QTreeWidgetItem* pare = f->NodeCodi(9100);
    ASSERT_NE(pare, nullptr);
    EXPECT_EQ(f->NodeCodi(9101)->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(f->Operacions->FontNode(f->NodeCodi(9101)).bold(), true);

    // Dropping the predefined child to none moves the mark to the next child with access.
    Selecciona(f, 9101);
    EXPECT_TRUE(f->Boto2LinC->isVisible());
    // Visible because 9101 belongs to a parent with a predefined child, but disabled because it
    // already is that child.
    EXPECT_FALSE(f->Boto2LinC->isEnabled());
    f->Boto2LinB->click();
    EXPECT_EQ(f->ImatgeCodi(9101), AcNingun);
    EXPECT_EQ(f->NodeCodi(9101)->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(f->NodeCodi(9102)->data(0, Qt::UserRole).toInt(), 1);
    // Making another child predefined.
    Selecciona(f, 9103);
    EXPECT_TRUE(f->Boto2LinC->isEnabled());
    f->Boto2LinC->click();
    EXPECT_EQ(f->NodeCodi(9103)->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(f->NodeCodi(9102)->data(0, Qt::UserRole).toInt(), 0);

    // A parent at none collapses and cannot be expanded.
    pare->setExpanded(true);
    Selecciona(f, 9100);
    f->Boto2LinB->click();
    EXPECT_EQ(f->ImatgeCodi(9100), AcNingun);
    EXPECT_FALSE(pare->isExpanded());
    // Expanding from code must be undone too, and it is checked after the events have been
    // processed.
    pare->setExpanded(true);
    Processa();
    EXPECT_FALSE(pare->isExpanded());

    // "Supervisor": levels fixed, predefined children still free; "Sin Acceso": nothing.
    f->Nivells->SetRow(1);
    Processa();
    EXPECT_EQ(f->ImatgeCodi(9200), AcTotal);
    Selecciona(f, 9200);
    EXPECT_FALSE(f->Boto2LinB->isEnabled());
    // Again past the disabled button: the levels of "Supervisor" must hold against a direct call.
    f->CanviaAccesATreeNode();
    EXPECT_EQ(f->ImatgeCodi(9200), AcTotal);
    f->Nivells->SetRow(3);
    Processa();
    EXPECT_EQ(f->ImatgeCodi(9200), AcNingun);
    // A node with no choice keeps the fixed image even in the group without access.
    EXPECT_EQ(f->ImatgeCodi(9300), TZ72DretsAccesMFf::ImatgeFixa);
    // Going back to the default group shows its pending changes.
    f->Nivells->SetRow(0);
    Processa();
    // The changes made in row 0 were never saved; they come back from memory after two other
    // groups have been shown.
    EXPECT_EQ(f->ImatgeCodi(9100), AcNingun);
    EXPECT_EQ(f->NodeCodi(9103)->data(0, Qt::UserRole).toInt(), 1);
}

TEST_P(DretsAccesFinestra, TheFirstClickOnAnIconSelectsTheSecondChangesTheLevel)
{
    TZ72DretsAccesMFf* f = Obre();
    QTreeWidgetItem* n = f->NodeCodi(9200);
    ASSERT_NE(n, nullptr);
    f->Operacions->scrollToItem(n);
    Processa();
    QRect icona, texte;
    f->RectanglesNode(n, icona, texte);
    // Halfway between the left edges of icon and text, so inside the icon's area: with the icon at
    // 20 and the text at 40, x is 30. The height is taken from the text, which lies on the same
    // row.
    const QPoint sobreIcona((icona.left() + texte.left()) / 2, texte.center().y());
    QTest::mouseClick(f->Operacions->viewport(), Qt::LeftButton, Qt::NoModifier, sobreIcona);
    EXPECT_EQ(f->Operacions->currentItem(), n);
    // The first click only moved the selection; the level is still the starting one.
    EXPECT_EQ(f->ImatgeCodi(9200), AcTotal);
    QTest::mouseClick(f->Operacions->viewport(), Qt::LeftButton, Qt::NoModifier, sobreIcona);
    EXPECT_EQ(f->ImatgeCodi(9200), AcNingun);
    // A click on the text of a node that cannot be predefined changes nothing.
    QTest::mouseClick(f->Operacions->viewport(), Qt::LeftButton, Qt::NoModifier, texte.center());
    EXPECT_EQ(f->ImatgeCodi(9200), AcNingun);
}

TEST_P(DretsAccesFinestra, ButtonLettersAndEnterWorkFromTheTree)
{
    TZ72DretsAccesMFf* f = Obre();
    Selecciona(f, 9200);
    ASSERT_TRUE(f->Operacions->hasFocus());
    // T is the letter of the level button, whose caption in the catalogue is "T$Tipo#Acceso". It
    // must reach the button although the tree has the focus.
    QTest::keyClick(f->Operacions, Qt::Key_T);
    EXPECT_EQ(f->ImatgeCodi(9200), AcNingun);
    // Enter in the tree works as Accept: it closes the window with mrOk and saves the pending
    // change.
    QTest::keyClick(f->Operacions, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), mrOk);
    EXPECT_EQ(Desat(QStringLiteral("Predeterminado")), QStringLiteral("9200=N"));
}

TEST_P(DretsAccesFinestra, TreeFollowsTheMenuDescriptionWhenTheShellGivesOne)
{
    // Set before Obre, because the tree is filled when the window opens.
    OnDonaMenuPrincipalDrets = [] {
        auto element = [](const char* caption, qint32 tag, QList<tZ72ElementMenuDrets> fills = {}) {
            tZ72ElementMenuDrets e;
            e.Caption = QString::fromUtf8(caption);
            e.Tag = tag;
            e.SubElements = std::move(fills);
            return e;
        };
        // The same entry is placed under two menus, with no children of its own in the menu
        // description.
        const tZ72ElementMenuDrets cuina = element("&Cocina", 9100);
        return QList<tZ72ElementMenuDrets>{element("&Ficheros", 9050, {cuina, element("-", 0)}),
                                           element("&Membretes", 1026, {element("Fijo", 9300)}),
                                           element("Ayuda", 0, {cuina})};
    };
    TZ72DretsAccesMFf* f = Obre();
    // "Ayuda", with tag 0, gets no node at the top although it holds an entry with a valid code.
    ASSERT_EQ(f->Operacions->topLevelItemCount(), 2);
    QTreeWidgetItem* fitxers = f->Operacions->topLevelItem(0);
    EXPECT_EQ(fitxers->text(0), QStringLiteral("Ficheros"));
    // Of the two entries under "Ficheros" only the kitchen remains; the "-" separator leaves no
    // node.
    ASSERT_EQ(fitxers->childCount(), 1);
    QTreeWidgetItem* cuina = fitxers->child(0);
    EXPECT_EQ(cuina->text(0), QStringLiteral("Cocina"));
    // These three children come from the rights tree, since the menu entry lists none.
    ASSERT_EQ(cuina->childCount(), 3);
    EXPECT_EQ(cuina->child(1)->text(0), QStringLiteral("Facturas"));
    EXPECT_EQ(f->Operacions->topLevelItem(1)->childCount(), 0);
    // 9200 is declared in the rights tree but appears in no menu, so it has no node here.
    EXPECT_EQ(f->NodeCodi(9200), nullptr);
    // An undeclared menu code has nothing to choose.
    EXPECT_EQ(f->ImatgeCodi(9050), TZ72DretsAccesMFf::ImatgeFixa);
}

// Each test of the fixture runs once per engine listed, and NomMotor gives the engine's name to
// the test.
INSTANTIATE_TEST_SUITE_P(Motors, DretsAccesFinestra,
                         ::testing::Values(empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);

}  // namespace
