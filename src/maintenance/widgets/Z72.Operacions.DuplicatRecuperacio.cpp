/*
 * Restores a company database from one of the duplicates kept on a disk of the Firebird server, or
 * deletes the duplicate. CarregaLlista reads the entries of a disk into fLlistaDuplicats and
 * builds the year combo, and OmpleReixa filters that list into the grid without asking the server
 * again. Both buttons parse the entry text of the current row afresh, so the visible cells are for
 * reading only. A restore keeps a fixed order: close the open company, restore, open the result,
 * and only then confirm or undo. fProcessant and FinalitzatOK, inherited from the base window,
 * decide through PreparaModificacions whether the buttons work.
 */
#include "Z72.Operacions.DuplicatRecuperacio.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <algorithm>

namespace {
// The seventh column, hidden after the visible ones 0 to 5. It holds the entry text that
// tZ72Duplicat::Llegeix parses and that identifies the duplicate in fLlistaDuplicats.
constexpr int kColumnaEntrada = 6;

// A company's duplicates are listed, restored and deleted only by a user with the right of
// restoring them in that company (in the open one, the right the window was opened with); the
// back end checks the same again when it restores or deletes.
bool PotActuarEnDuplicat(const tZ72Duplicat& d)
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    // Both number and year must match, each in its formatted form. Another year of the open
    // company therefore goes to the general test below, as any other company does.
    if (ctx.ConnexioEmpresa().Connected() && d.Empresa() == FormataNumEmpresa(ctx.NumEmpresa())
        && d.Exercici() == FormataExercici(ctx.Exercici()))
        return NivellAccesOperacio(kOperacioRecuperaDuplicat) != AcNingun;
    return tZ72Duplicats(ctx).PotActuar(d);
}

// Returns true when the action must stop, with the user already told, so callers just return. Grid
// rows passed the same test when they were listed; it is repeated here because the open company or
// the rights may have changed since.
bool AvisaSiNoPotActuar(const tZ72Duplicat& d)
{
    if (PotActuarEnDuplicat(d))
        return false;
    MostraMissatge(DonaTextIdioma(kTextSenseDretDuplicat).arg(d.Empresa(), d.Exercici()), mtError, mbOK, 0,
                   DonaTextIdioma(100), bdAceptar);
    return true;
}
}  // namespace

// Only creates, places and connects the controls. Texts, disk letters and the list wait for
// FormCreate.
TZ72FinestraDuplicatRecupera::TZ72FinestraDuplicatRecupera(QWidget* aOwner, int parNumFinestra,
                                                           const tZ72Opcions& parOpcions)
    : tZ72FinestraServeiBD(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraDuplicatRecupera"));
    LExercici = new QLabel(this);
    LExercici->setObjectName(QStringLiteral("LExercici"));
    LExercici->setGeometry(20, 80, 200, 22);
    ComboExercici = new QComboBox(this);
    ComboExercici->setObjectName(QStringLiteral("ComboExercici"));
    ComboExercici->setGeometry(230, 80, 120, 22);
    LExercici->setBuddy(ComboExercici);
    Reixa = new QTableWidget(this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setGeometry(20, 110, 560, 200);
    Reixa->setColumnCount(7);
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->verticalHeader()->hide();
    Reixa->setColumnHidden(kColumnaEntrada, true);
    Memo->setGeometry(20, 320, 560, 60);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    // Goes through the button, so a double click obeys the same enabled state and runs the same
    // code as a press.
    connect(Reixa, &QTableWidget::cellDoubleClicked, this, [this] {
        if (BotoINT->isEnabled())
            BotoINT->click();
    });
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so filling
    // the combos in code does not reload the list or the grid.
    connect(ComboDisc, &QComboBox::activated, this, [this] { CarregaLlista(); });
    connect(ComboExercici, &QComboBox::activated, this, [this] { OmpleReixa(); });
    // Enter and Backspace in these three are handled by eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(ComboDisc), static_cast<QWidget*>(ComboExercici),
                       static_cast<QWidget*>(Reixa)})
        w->installEventFilter(this);
}

void TZ72FinestraDuplicatRecupera::FormCreate()
{
    tZ72FinestraServeiBD::FormCreate();
    setWindowTitle(DonaTextIdioma(1031));
    PosaCapcalera(kTextTitolRecuperacio);
    LExercici->setText(QStringLiteral("&Ejercicio"));
    // The six titles are consecutive texts: column 3 takes kTextColumnaEmpresa + 3. The hidden
    // column gets none.
    for (int c = 0; c < 6; ++c)
        Reixa->setHorizontalHeaderItem(c, new QTableWidgetItem(DonaTextIdioma(kTextColumnaEmpresa + c)));
    const QFontMetrics fm(Reixa->font());
    // Widths are counted in digits plus one to spare: column 0, with 4 characters, is as wide as
    // five zeros. Column 1 is missing because it stretches over what is left.
    for (const auto& [c, caracters] : {std::pair{0, 4}, {2, 6}, {3, 9}, {4, 8}, {5, 8}})
        Reixa->setColumnWidth(c, fm.horizontalAdvance(QString(caracters + 1, u'0')));
    Reixa->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    QPalette p = Reixa->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    Reixa->setPalette(p);
    int alcada = 440;
    // On Firebird the disk row appears above the year, so everything below it moves down 29 pixels
    // and the window grows from 440 to 469. Otherwise the disk row is not shown here and the memo
    // carries the notice.
    if (EsFirebird()) {
        LDisc->setText(QStringLiteral("&Disco (del servidor) origen"));
        OmpleDiscs(tZ72Duplicats(*GLOB().ThreadPrincipal).Discs(), GLOB().ThreadPrincipal->DiscDuplicatsFireBird());
        LDisc->show();
        ComboDisc->show();
        for (QWidget* w : {static_cast<QWidget*>(LExercici), static_cast<QWidget*>(ComboExercici),
                           static_cast<QWidget*>(Reixa), static_cast<QWidget*>(Memo)})
            w->move(w->x(), w->y() + 29);
        alcada += 29;
    } else {
        Memo->setPlainText(DonaTextIdioma(kTextNomesFirebird));
    }
    resize(600, alcada);
    setMinimumSize(600, alcada);
    // Must come after OmpleDiscs, because it reads the disk chosen in the combo.
    CarregaLlista();
    RefrescaBotonsSegonsPosicio();
    // The focus depends on the enabled state just refreshed: the restore button when there is
    // something to restore, else the grid.
    if (BotoINT->isEnabled())
        BotoINT->setFocus();
    else
        Reixa->setFocus();
}

void TZ72FinestraDuplicatRecupera::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FinestraServeiBD::PreparaModificacions(m);
    m[tBotoSUP].pVisible = true;
    // The null test covers a call made before the constructor has created the grid. FinalitzatOK
    // keeps both buttons off after a successful restore whose window was left open.
    const bool pot = !fProcessant && !FinalitzatOK && Reixa && Reixa->rowCount() > 0 && EsFirebird();
    m[tBotoINT].pEnabled = pot;
    m[tBotoSUP].pEnabled = pot;
}

// Order matters here: list, years, chosen year and then the grid, since OmpleReixa reads both
// fLlistaDuplicats and the combo.
void TZ72FinestraDuplicatRecupera::CarregaLlista()
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    // isHidden is true only for a combo hidden on purpose, while isVisible would also be false
    // before the window is on screen, when FormCreate makes its call. A hidden combo passes an
    // empty disk.
    fLlistaDuplicats = EsFirebird() ? tZ72Duplicats(ctx).Llista(ComboDisc->isHidden() ? QString() : Disc())
                                    : QStringList();
    QStringList exercicis;
    for (const QString& e : std::as_const(fLlistaDuplicats)) {
        // Years are gathered before the filter by right, so a listed year can still give an empty
        // grid.
        const QString any = tZ72Duplicat::Llegeix(e).Exercici();
        if (!exercicis.contains(any))
            exercicis << any;
    }
    std::sort(exercicis.begin(), exercicis.end());
    ComboExercici->clear();
    // The empty value of this first item is what OmpleReixa takes as "no filter by year".
    ComboExercici->addItem(DonaTextIdioma(kTextTotsExercicis), QString());
    for (const QString& any : std::as_const(exercicis))
        ComboExercici->addItem(any, any);
    // With no company open, the year of the user's date is proposed instead.
    const QString actual = ctx.ConnexioEmpresa().Connected() ? FormataExercici(ctx.Exercici())
                                                             : ctx.DataUsuari().toString(QStringLiteral("yyyy"));
    // findData gives -1 for a year that is not listed, and qMax turns it into 0, the item of all
    // years. With 2022 and 2023 listed and 2024 current, everything is shown.
    ComboExercici->setCurrentIndex(qMax(0, ComboExercici->findData(actual)));
    OmpleReixa();
}

void TZ72FinestraDuplicatRecupera::OmpleReixa()
{
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    const QString any = ComboExercici->currentData().toString();
    QList<tZ72Duplicat> files;
    QHash<QString, bool> permesa;  // by year and company
    for (const QString& e : std::as_const(fLlistaDuplicats)) {
        const tZ72Duplicat d = tZ72Duplicat::Llegeix(e);
        // Entries that cannot be parsed are dropped without a message, whatever the year chosen.
        if (!d.Valid() || (!any.isEmpty() && d.Exercici() != any))
            continue;
        // The right is asked once for each year and company and remembered: five duplicates of the
        // same company and year cost one question.
        const QString clau = d.Exercici() + u'/' + d.Empresa();
        if (!permesa.contains(clau))
            permesa.insert(clau, PotActuarEnDuplicat(d));
        if (permesa.value(clau))
            files << d;
    }
    // Groups each company's duplicates by year and, inside the year, by ascending Segell. The
    // choice of the initial row below relies on this order.
    std::sort(files.begin(), files.end(), [](const tZ72Duplicat& a, const tZ72Duplicat& b) {
        return std::tuple(a.Empresa(), a.Exercici(), a.Segell) < std::tuple(b.Empresa(), b.Exercici(), b.Segell);
    });
    // Going through zero rows deletes the old cells and their selection, so nothing of the former
    // list survives in a shorter or equal one.
    Reixa->setRowCount(0);
    Reixa->setRowCount(int(files.size()));
    int actual = files.isEmpty() ? -1 : 0;
    for (int f = 0; f < files.size(); ++f) {
        const tZ72Duplicat& d = files.at(f);
        const auto cella = [&](int c, const QString& text, Qt::Alignment a = Qt::AlignLeft) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(a | Qt::AlignVCenter);
            Reixa->setItem(f, c, item);
        };
        // Passing through a number drops leading zeros: "0012" shows as 12.
        cella(0, QString::number(d.Empresa().toInt()), Qt::AlignRight);
        cella(1, d.NomEmpresa.trimmed());
        cella(2, d.Exercici());
        cella(3, d.Data());
        cella(4, d.Hora());
        const QString mida = TextMidaDuplicat(d.Mida);
        // The cell shows the size text without its first character; the whole text stays in the
        // cell's user data.
        cella(5, mida.mid(1), Qt::AlignRight);
        Reixa->item(f, 5)->setData(Qt::UserRole, mida);
        cella(kColumnaEntrada, d.Entrada);
        // There is no break, so the last match wins: among several duplicates of the open company
        // and year, the one with the highest Segell is selected. Without a match row 0 stays
        // chosen.
        if (ctx.ConnexioEmpresa().Connected() && d.Empresa() == FormataNumEmpresa(ctx.NumEmpresa())
            && d.Exercici() == FormataExercici(ctx.Exercici()))
            actual = f;
    }
    if (actual >= 0)
        Reixa->selectRow(actual);
    RefrescaBotonsSegonsPosicio();
}

// The current row is -1 when none is chosen, and the empty text returned then makes both button
// methods leave at once.
QString TZ72FinestraDuplicatRecupera::EntradaActual() const
{
    const int f = Reixa->currentRow();
    if (f < 0 || !Reixa->item(f, kColumnaEntrada))
        return QString();
    return Reixa->item(f, kColumnaEntrada)->text();
}

// Hides the choice while a restore runs and brings it back if it fails. The disk controls are
// touched only on Firebird, so a failure elsewhere cannot reveal them.
void TZ72FinestraDuplicatRecupera::MostraSeleccio(bool parVisible)
{
    for (QWidget* w : {static_cast<QWidget*>(LExercici), static_cast<QWidget*>(ComboExercici),
                       static_cast<QWidget*>(Reixa)})
        w->setVisible(parVisible);
    if (EsFirebird()) {
        LDisc->setVisible(parVisible);
        ComboDisc->setVisible(parVisible);
    }
}

void TZ72FinestraDuplicatRecupera::BotoINTClick()
{
    const QString entrada = EntradaActual();
    // Repeats the conditions of the button because the method is public and can be called without
    // it.
    if (fProcessant || FinalitzatOK || entrada.isEmpty() || !EsFirebird())
        return;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    const tZ72Duplicat dup = tZ72Duplicat::Llegeix(entrada);
    if (AvisaSiNoPotActuar(dup))
        return;
    // Read before MostraSeleccio(false), which hides the combo: from then on Disc() would answer
    // "C" whatever the user had chosen.
    const QString disc = Disc();
    // One object serves the whole method, since it carries EnUs, Error, Avisos and Apartat from
    // the restore to the confirmation or the undoing.
    tZ72Duplicats duplicats(ctx);
    dal::FirebirdService servei = duplicats.Servei();
    // A refusal here leaves everything as it was: nothing has been closed or marked yet.
    if (!GLOB().PotTancarEmpresa())
        return;
    // Copied before the company is closed; reopening after a failure and the event log both need
    // what was open.
    const bool obertaAbans = ctx.ConnexioEmpresa().Connected();
    const QString empresaAbans = ctx.NumEmpresa();
    const QString nomAbans = ctx.NomEmpresa();
    const QString exerciciAbans = ctx.Exercici();
    // From here the buttons are off and the base window refuses to close.
    fProcessant = true;
    RefrescaBotonsSegonsPosicio();
    GLOB().TancaEmpresa(false);
    Memo->setPlainText(DonaTextIdioma(kTextMemoRecuperant));
    MostraSeleccio(false);
    bool fet = false;
    // Goes round again only when the database is in use and the user chooses to retry. Success,
    // another kind of failure or Cancel leaves the loop, and the question is not asked unless EnUs
    // is set.
    for (;;) {
        fet = duplicats.Recupera(servei, dup, disc, [this](const QString& linia) {
            LiniaServei(linia, QStringLiteral("restoring data for table"), 25, kTextRecuperant);
        });
        if (fet || !duplicats.EnUs
            || MostraMissatge(DonaTextIdioma(kTextBDEnUs), mtWarning, mbRetry | mbCancel, 0,
                              DonaTextIdioma(kTextTitolRecuperacio), bdReintentar)
                   != mrRetry)
            break;
    }
    fProcessant = false;
    // What an earlier restore of the company, stopped half way, had left and how it was ended.
    for (const QString& avis : std::as_const(duplicats.Avisos))
        Memo->appendPlainText(avis);
    if (!fet) {
        // When the database was in use, the user has already seen the question and cancelled it,
        // so no second message follows.
        if (!duplicats.EnUs)
            MostraMissatge(DonaTextIdioma(kTextRecuperacioFallada) + u'\n' + duplicats.Error, mtError, mbOK, 0,
                           DonaTextIdioma(kTextTitolRecuperacio), bdAceptar);
        // Goes back to the company that was open, if there was one, and shows the list so that
        // another duplicate can be tried.
        if (obertaAbans)
            GLOB().ObraEmpresa(exerciciAbans, empresaAbans, false, false);
        MostraSeleccio(true);
        RefrescaBotonsSegonsPosicio();
        return;
    }
    // The restored file stands in the company's place; the old one is dropped only once the
    // restored company opens, and takes its name back when it does not.
    const QString fitxer = duplicats.Fitxer(dup, disc);
    // Opens the duplicate's own company and year, which need not be those open before. Whether it
    // connects is the final proof of the restore.
    GLOB().ObraEmpresa(dup.Exercici(), dup.Empresa(), false, false);
    if (!ctx.ConnexioEmpresa().Connected()) {
        // Closes whatever the failed opening left before the old database is put back in its
        // place.
        GLOB().TancaEmpresa(false);
        const bool desfet = duplicats.DesfesRecuperacio();
        // If the old data could not be put back either, the message gives the path where they were
        // set aside.
        MostraMissatge(DonaTextIdioma(kTextRecuperacioFallada) + u'\n'
                           + (desfet ? QStringLiteral("La empresa recuperada no se abre; se mantienen los datos anteriores.")
                                     : QStringLiteral("La empresa recuperada no se abre y los datos anteriores no han "
                                                      "podido volver a su sitio; están en ")
                                           + duplicats.Apartat),
                       mtError, mbOK, 0, DonaTextIdioma(kTextTitolRecuperacio), bdAceptar);
        if (obertaAbans)
            GLOB().ObraEmpresa(exerciciAbans, empresaAbans, false, false);
        MostraSeleccio(true);
        RefrescaBotonsSegonsPosicio();
        return;
    }
    // Failing to drop the old database does not undo the restore, as the restored company is
    // already open. The memo just notes where the leftover is.
    if (!duplicats.ConfirmaRecuperacio())
        Memo->appendPlainText(QStringLiteral("No se ha podido borrar la base de datos anterior: ") + duplicats.Apartat);
    FinalitzatOK = true;
    const QString origen = FormataNumEmpresa(dup.Empresa()) + u' ' + dup.NomEmpresa.trimmed();
    // The active company and year are those saved before closing. Origin and destination coincide
    // because a duplicate goes back to the company and year it came from.
    GravaRegistreEsdeveniments(
        kRegistreRecuperacioDuplicat,
        QStringList{QStringLiteral("Empresa Activa: ") + empresaAbans + u' ' + nomAbans.trimmed(),
                    QStringLiteral("Ejercicio Activo: ") + exerciciAbans,
                    QStringLiteral("Empresa Origen: ") + origen, QStringLiteral("Ejercicio Origen: ") + dup.Exercici(),
                    QStringLiteral("Fecha/Hora Origen: ") + dup.Data() + u' ' + dup.Hora(),
                    QStringLiteral("Ruta Origen: ") + tZ72Duplicats::Carpeta(disc),
                    QStringLiteral("Archivo Origen: ") + fitxer,
                    QStringLiteral("Empresa Destino: ") + origen,
                    QStringLiteral("Ejercicio Destino: ") + dup.Exercici()});
    // With Ctrl and Shift held the window stays open so the memo can be read; FinalitzatOK keeps a
    // second restore from starting.
    if (ControlShift()) {
        RefrescaBotonsSegonsPosicio();
        return;
    }
    accept();
}

void TZ72FinestraDuplicatRecupera::BotoSUPClick()
{
    const QString entrada = EntradaActual();
    if (fProcessant || entrada.isEmpty())
        return;
    const tZ72Duplicat dup = tZ72Duplicat::Llegeix(entrada);
    if (AvisaSiNoPotActuar(dup))
        return;
    // No is the default answer, so a stray Enter deletes nothing.
    if (MostraMissatge(DonaTextIdioma(kTextConfirmaEsborrar), mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo)
        != mrYes)
        return;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    const QString disc = Disc();
    tZ72Duplicats duplicats(ctx);
    const QString fitxer = duplicats.Fitxer(dup, disc);
    // On failure the list and the grid stay untouched, since the duplicate may still be there.
    if (!duplicats.Esborra(dup, disc)) {
        MostraMissatge(DonaTextIdioma(kTextNoEsborrat), mtError, mbOK, 0, DonaTextIdioma(100), bdAceptar);
        return;
    }
    // Removed from the stored list too; otherwise the next change of year would refill the grid
    // with the deleted entry.
    fLlistaDuplicats.removeAll(entrada);
    GravaRegistreEsdeveniments(
        kRegistreEsborratDuplicat,
        QStringList{LiniaEmpresa(QStringLiteral("Empresa: "), dup.Empresa(), dup.NomEmpresa),
                    QStringLiteral("Ejercicio: ") + dup.Exercici(),
                    QStringLiteral("Fecha/Hora Origen: ") + dup.Data() + u' ' + dup.Hora(),
                    QStringLiteral("Ruta Origen: ") + tZ72Duplicats::Carpeta(disc),
                    QStringLiteral("Archivo Origen: ") + fitxer});
    Reixa->removeRow(Reixa->currentRow());
    RefrescaBotonsSegonsPosicio();
}

// Enter moves forward, from the disk to the year and from there or the grid to the restore button.
// Backspace returns to the year. Returning true consumes the key, so the control does not also act
// on it.
bool TZ72FinestraDuplicatRecupera::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == ComboDisc)
                ComboExercici->setFocus();
            else
                BotoINT->setFocus();
            return true;
        }
        if (tecla == Qt::Key_Backspace && watched != ComboExercici) {
            ComboExercici->setFocus();
            return true;
        }
    }
    return tZ72FinestraServeiBD::eventFilter(watched, e);
}

// On any other database the window is not created and the answer is the same as a cancel.
int MostraRecuperaDuplicat()
{
    if (!tZ72FinestraServeiBD::EsFirebird())
        return mrCancel;
    return MostraFinestraModal<TZ72FinestraDuplicatRecupera>(0);
}
