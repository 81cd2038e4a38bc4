/*
 * Lets the user fill in the extra fields of the rows of a memory table, or design the one tab that
 * holds them, in the same window. FormCreate reads the options and chooses: with Configuracion "S"
 * it lays the designer frame over the window, otherwise it builds the controls and loads a row.
 * Showing and writing a row both go through VesAFila, which leaves the table on the row they then
 * use. With two or more rows a list of numbers picks the row, and a change of the list stores the
 * row left before loading the next. A design ends by a message to the window, and FiDisseny stores
 * or drops it.
 */
#include "Z72.CampsExtra.Linia.h"

#include "Z72.CampsExtra.Controls.h"
#include "Z72.CampsExtra.Disseny.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Finestres.Vincles.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <climits>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>

namespace {

// Height the document-number line adds above the fields.
constexpr int kAlcadaLiniaDocument = 40;

// An empty answer means the control is bound to no field; ControlsCamps leaves such controls out,
// so they are neither loaded nor written.
QString CampDeControl(const QWidget* w)
{
    return DonaCampTaulaControl(w);
}

}  // namespace

tZ72MantaF::tZ72MantaF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72MantaF"));
    PanellExecucio = new QWidget(this);
    PanellExecucio->setObjectName(QStringLiteral("PanellExecucio"));
    PanellExecucio->hide();
    // The label and the list are made without a parent. FormCreate puts them inside the scrolled
    // area only when the table has two or more rows; until then an empty list tells VesAFila to
    // stay on the current row.
    LNumDoc = new QLabel(QString::fromUtf8("Nº Albarán"));
    LNumDoc->setObjectName(QStringLiteral("LNumDoc"));
    LNumDoc->hide();
    ComboNumDoc = new tZ72ComboBox();
    ComboNumDoc->setObjectName(QStringLiteral("ComboNumDoc"));
    ComboNumDoc->hide();
    LNumDoc->setBuddy(ComboNumDoc);
    BotoNil = new tZ72Button(this);
    BotoNil->setObjectName(QStringLiteral("BotoNil"));
    BotoNil->setText(QStringLiteral("BotoNil"));
    BotoNil->hide();
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSEGUENTClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(ComboNumDoc, &QComboBox::currentIndexChanged, this, [this] { ComboNumDocChange(); });
}

// Design mode works on exactly one tab, whose text becomes the title. It takes the place of the
// data part of FormCreate, so no value controls are built and ScrollBoxExecucio is not made.
void tZ72MantaF::PreparaDisseny()
{
    if (!cExtraControls || cExtraControls->Pestanyes().size() != 1)
        throw Exception(QString::fromUtf8("Definición incorrecta"));
    // Set before the buttons are refreshed, because PreparaModificacions reads it to hide the
    // navigation and disable the normal accept button.
    fDisseny = true;
    const QString titol = cExtraControls->Pestanyes().front()->Texte;
    Titol->setText(titol);
    setWindowTitle(titol);
    cDissenyExtraEstructuraBDPreviACanvi = cExtraControls->EstructuraBD;
    TZ72TRAREspecialF::FormCreate();
    // Out of sight but default: Enter confirms the design.
    BotoNil->setEnabled(true);
    BotoNil->setGeometry(0, -1000, 10, 10);
    BotoNil->show();
    connect(BotoNil, &QAbstractButton::clicked, this, [this] { BotoNilClick(); });
    const QString color = Opcions.fBuscaValorOpcio(QStringLiteral("Color")).toString();
    const TColor colorMarc = color.isEmpty() ? TColor(0x00800000) : TColor(color.toLongLong());
    cDissenyExtraFrame = new TZ72cExtraFrame(this);
    // The 0 says that this window has no page control, so the frame uses a single design area.
    cDissenyExtraFrame->Prepara(this, cExtraControls, colorMarc, 0, true, true);
    RefrescaBotonsSegonsPosicio();
}

void tZ72MantaF::BotoNilClick()
{
    if (cDissenyExtraFrame)
        cDissenyExtraFrame->BotoINTClick();
}

bool tZ72MantaF::event(QEvent* e)
{
    // The frame announces the end of a design with this message. As it arrives through the event
    // queue and not as a direct call, FiDisseny can delete the frame that sent it.
    if (e->type() == QEvent::Type(QEvent::User + WM_FiDissenyCampsExtra)) {
        FiDisseny();
        return true;
    }
    return TZ72TRAREspecialF::event(e);
}

// Closes the design according to cExtraResultat: 0 means still designing and nothing happens, mrOk
// stores the working copy over the shared model, any other value drops it. The window closes only
// when the storing succeeds or the design is cancelled.
void tZ72MantaF::FiDisseny()
{
    TZ72cExtraFrame* frame = cDissenyExtraFrame;
    if (!frame || frame->cExtraResultat == 0)
        return;
    const bool acceptat = frame->cExtraResultat == mrOk;
    tZ72ResultatCampsExtra r;
    if (acceptat && cExtraControls) {
        tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        r = GravaEstructuraCampsExtra(*cExtraControls, *frame->cExtraControls,
                                      AmbitCampsExtra(context, cExtraControls->NomTaula), &context);
        // The wait cursor goes before a refusal is shown, so that the message box has the normal
        // pointer.
        QGuiApplication::restoreOverrideCursor();
        if (!r.Correcte()) {
            // The design stays open for the user to mend it.
            frame->cExtraResultat = 0;
            MostraMissatge(r.Error, mtWarning, mbOK, 0, TextCampsExtra(3750, QStringLiteral("Campos extra")), bdAceptar);
            return;
        }
    }
    // Both members are cleared before the delete, so whatever runs while the frame is destroyed,
    // such as a focus change or BotoNilClick, finds no frame to use.
    cExtraControls = nullptr;
    cDissenyExtraFrame = nullptr;
    delete frame;
    // The caller learns what changed through the options, which are filled in before done ends the
    // modal window.
    if (r.HaCanviatEstructura)
        Opcions.fPosaValorOpcio(QStringLiteral("Cambio_Estructura"), QStringLiteral("S"));
    if (r.HaCanviatPredefinits)
        Opcions.fPosaValorOpcio(QStringLiteral("Cambio_Predefinidos"), QStringLiteral("S"));
    done(acceptat ? mrOk : mrCancel);
}

// Data mode goes in a fixed order: check the options, run the base set-up, build the controls,
// size the window, then load a row. Design mode leaves early and needs no Datos option.
void tZ72MantaF::FormCreate()
{
    fEnfocatINT = false;
    const QString color = Opcions.fBuscaValorOpcio(QStringLiteral("Color")).toString();
    if (!color.isEmpty()) {
        QPalette p = Titol->palette();
        p.setColor(QPalette::WindowText, QColorDeTColor(TColor(color.toLongLong())));
        Titol->setPalette(p);
    }
    const QVariant tag = Opcions.fBuscaValorOpcio(QStringLiteral("Tag"));
    if (tag.isValid())
        setProperty("Tag", tag.toInt());
    const QString taula = Opcions.fBuscaValorOpcio(QStringLiteral("Tabla")).toString();
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    const int n = context.QuinaTaulaEs(taula);
    // The model belongs to the thread's table data; this window only borrows it. An unknown table
    // gives null, which both modes refuse with an exception.
    cExtraControls = n >= 0 ? context.Taules[size_t(n)].cExtraControls.get() : nullptr;
    if (Opcions.fBuscaValorOpcio(QStringLiteral("Configuracion")).toString() == QLatin1String("S")) {
        PreparaDisseny();
        return;
    }

    BotoNil->setEnabled(false);
    BotoNil->hide();
    if (!Opcions.ExisteixOpcio(QStringLiteral("Datos")))
        throw Exception(QStringLiteral("No existe la opcion['Datos']"));
    // The option carries a plain void pointer, so the cast is right only for a MemoryTable stored
    // as MostraCampsExtraLinies does it. The table stays the caller's and must outlive the window.
    TaulaValorsCampsAfegits = static_cast<MemoryTable*>(Opcions.fBuscaValorOpcio(QStringLiteral("Datos")).value<void*>());
    if (!cExtraControls || cExtraControls->Pestanyes().size() != 1 || !TaulaValorsCampsAfegits)
        throw Exception(QString::fromUtf8("Definición incorrecta"));
    tZ72cExtraControlScrollbox* pestanya = cExtraControls->Pestanyes().front();
    Titol->setText(pestanya->Texte);
    setWindowTitle(pestanya->Texte);

    TZ72TRAREspecialF::FormCreate();
    // A width or height of 0 or less in the model falls back to 500 by 300.
    const int ample = qMax(1, cExtraControls->Amplada > 0 ? cExtraControls->Amplada : 500);
    const int alt = qMax(1, cExtraControls->Alcada > 0 ? cExtraControls->Alcada : 300);
    const int dalt = Titol->geometry().bottom() + 6;
    PanellExecucio->setGeometry(8, dalt, ample, alt);
    PanellExecucio->show();
    ScrollBoxExecucio = new QScrollArea(PanellExecucio);
    ScrollBoxExecucio->setObjectName(QStringLiteral("ScrollBoxExecucio"));
    ScrollBoxExecucio->setFrameShape(QFrame::NoFrame);
    ScrollBoxExecucio->setGeometry(0, 0, ample, alt);
    auto* interior = new QWidget();
    interior->resize(ample, alt);
    ScrollBoxExecucio->setWidget(interior);
    MostraFonsPagina(ScrollBoxExecucio);
    // The tab is what links the model to this scroll area: the next call receives the tab and not
    // the area, so the pointer is set first.
    pestanya->fPtrControl = ScrollBoxExecucio;
    ConstrueixControlsCampsExtra(mceExecucio, pestanya, cExtraControls->EstructuraBD);
    for (QWidget* w : ControlsCamps())
        w->installEventFilter(this);
    // The strip from the top of the cancel button to the lower edge is kept under the panel. With
    // dalt 40, a panel of 500 by 300 and a strip of 50, the window becomes 516 by 398.
    const int peu = height() - (BotoESC->y());
    resize(ample + 16, dalt + alt + 8 + peu);

    QStringList numeros;
    if (TaulaValorsCampsAfegits->First())
        for (; !TaulaValorsCampsAfegits->Eof(); TaulaValorsCampsAfegits->Next())
            numeros << TextDeValorCamp(TaulaValorsCampsAfegits->Value(0)).trimmed();
    // With no row or one row there is nothing to choose. The loop above has run past the last row,
    // so First brings the table back before -1 asks for the current row.
    if (numeros.size() < 2) {
        TaulaValorsCampsAfegits->First();
        MostraValorsRegistre(-1);
    } else {
        ComboNumDoc->SetItems(numeros);
        ComboNumDoc->SetItemsFitxer(numeros);
        resize(width(), height() + kAlcadaLiniaDocument);
        PanellExecucio->resize(PanellExecucio->width(), PanellExecucio->height() + kAlcadaLiniaDocument);
        ScrollBoxExecucio->resize(ScrollBoxExecucio->width(), ScrollBoxExecucio->height() + kAlcadaLiniaDocument);
        interior->resize(interior->width(), interior->height() + kAlcadaLiniaDocument);
        // The fields move down before the label and the list join the same parent; otherwise those
        // two would be moved as well. A field at y 12 ends at 52, below the new line.
        for (QWidget* w : interior->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->move(w->x(), w->y() + kAlcadaLiniaDocument);
        LNumDoc->setParent(interior);
        ComboNumDoc->setParent(interior);
        LNumDoc->setGeometry(10, 10, 80, 20);
        ComboNumDoc->setGeometry(95, 8, 150, 22);
        LNumDoc->show();
        ComboNumDoc->show();
        // Signals are held so that the first load happens once, by the direct call below. With
        // fUltimItemIndexCombo at -1 that call stores nothing; otherwise it would write the still
        // unloaded controls into a row.
        ComboNumDoc->blockSignals(true);
        ComboNumDoc->setCurrentIndex(0);
        ComboNumDoc->blockSignals(false);
        fUltimItemIndexCombo = -1;
        ComboNumDocChange();
    }
    RefrescaBotonsSegonsPosicio();
}

// Only direct children count, so the inner widgets of a compound control are not taken for fields.
// The row list is excluded by name because it shares the same parent. Without a scroll area, as in
// design mode, the result is empty.
QList<QWidget*> tZ72MantaF::ControlsCamps() const
{
    QList<QWidget*> controls;
    QWidget* interior = ScrollBoxExecucio ? ScrollBoxExecucio->widget() : nullptr;
    if (!interior)
        return controls;
    for (QWidget* w : interior->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != ComboNumDoc && !CampDeControl(w).isEmpty())
            controls << w;
    return controls;
}

// Leaves the table on the row whose first column, trimmed, equals the text of that list entry. The
// search compares text and not positions, so it does not depend on the order of the rows. False
// means no such row, and the table position is then not to be used.
bool tZ72MantaF::VesAFila(int parIndex)
{
    MemoryTable* t = TaulaValorsCampsAfegits;
    if (!t)
        return false;
    if (!ComboNumDoc->isVisible() && ComboNumDoc->count() == 0)
        return true;  // the current row
    const QString numero = ComboNumDoc->itemText(parIndex).trimmed();
    if (parIndex < 0 || !t->First())
        return false;
    for (; !t->Eof(); t->Next())
        if (TextDeValorCamp(t->Value(0)).trimmed() == numero)
            return true;
    return false;
}

// Loads the row into the controls. An empty table, a field the table lacks and a null value are
// treated alike: numbers show 0, other edits and memos are blank.
void tZ72MantaF::MostraValorsRegistre(int parIndex)
{
    if (!VesAFila(parIndex))
        return;
    MemoryTable* t = TaulaValorsCampsAfegits;
    const bool buida = t->IsEmpty();
    for (QWidget* w : ControlsCamps()) {
        const QString camp = CampDeControl(w);
        try {
            const QVariant valor = buida || t->FieldIndex(camp) < 0 ? QVariant() : t->Value(camp);
            const bool nul = !valor.isValid() || EsVariantNull(valor);
            if (auto* e = qobject_cast<tZ72Edit*>(w)) {
                if (nul)
                    e->setText(EsTipusDadaNumeric(e->Tipus()) ? QStringLiteral("0") : QString());
                else if (e->Tipus() == tData) {
                    const QDate d = valor.toDate();
                    e->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString());
                } else
                    e->setText(TextDeValorCamp(valor));
            } else if (auto* c = qobject_cast<tZ72ComboBox*>(w)) {
                // Looks the stored code up among the codes of the list, not among its captions. A
                // null or unknown code selects the first entry, and GravaValorsRegistre will then
                // write that entry's code; a list without entries stays at -1.
                const int i = nul ? -1 : c->ItemsFitxer().indexOf(TextDeValorCamp(valor).trimmed());
                c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
            } else if (auto* m = qobject_cast<tZ72Memo*>(w)) {
                m->setPlainText(nul ? QString() : valor.toString());
            }
        } catch (const Exception&) {
            // One control that cannot show its value leaves the others.
        }
    }
}

// Writes the controls into the row in two passes, converting all and then storing all. False means
// that a value was refused and the message already shown, so callers must stay on the row. An
// index with no row, or an empty table, returns true because there is nothing to store.
bool tZ72MantaF::GravaValorsRegistre(int parIndex)
{
    if (!VesAFila(parIndex))
        return true;
    MemoryTable* t = TaulaValorsCampsAfegits;
    if (t->IsEmpty())
        return true;
    // Every value is converted first: a field that does not convert names itself and nothing is
    // written.
    QList<QPair<QString, QVariant>> valors;
    // Accepts an optional minus, digits and one decimal mark, either point or comma. An empty text
    // also matches, so a cleared number is not refused here.
    static const QRegularExpression numero(QStringLiteral("\\A-?\\d*([.,]\\d*)?\\z"));
    for (QWidget* w : ControlsCamps()) {
        const QString camp = CampDeControl(w);
        if (t->FieldIndex(camp) < 0)
            continue;
        QVariant v;
        bool ok = true;
        if (auto* e = qobject_cast<tZ72Edit*>(w)) {
            QString text = e->TextSenseFormat().trimmed();
            if (EsTipusDadaNumeric(e->Tipus())) {
                // Thousands separators go before the check, since the pattern allows a single
                // mark: where the separator is a point, "1.234,5" becomes "1234,5" and passes.
                text.remove(DonaSeparadorMilers());
                ok = numero.match(text).hasMatch();
                if (ok && e->LongitudDecimals > 0)
                    v = QVariant::fromValue(TextAMoneda(text));
                else if (ok)
                    v = QVariant(qint64(TextAMoneda(text).units() / Money::Scale));
            } else if (e->Tipus() == tData) {
                // An empty date is accepted and leaves v without a value; only a text that cannot
                // be read as a date is refused.
                if (!text.isEmpty()) {
                    try {
                        const QDate d = DataDeText(text);
                        ok = d.isValid();
                        v = d;
                    } catch (const Exception&) {
                        ok = false;
                    }
                }
            } else {
                v = text;
            }
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(w)) {
            const int i = c->currentIndex() >= 0 ? c->currentIndex() : 0;
            v = c->ItemsFitxer().value(i);
        } else if (auto* m = qobject_cast<tZ72Memo*>(w)) {
            v = m->toPlainText();
        }
        if (!ok) {
            DarrerError = QStringLiteral("El valor del campo %1 no es correcto.").arg(camp);
            MostraMissatge(DarrerError, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
            w->setFocus();
            return false;
        }
        valors.append({camp, v});
    }
    if (!t->Edit())
        return true;
    for (const auto& [camp, v] : valors)
        if (!t->SetValue(camp, v)) {
            // Cancel drops the values already set in this edit, so a refusal halfway leaves the
            // row as it was.
            t->Cancel();
            DarrerError = QStringLiteral("El valor del campo %1 no es correcto.").arg(camp);
            MostraMissatge(DarrerError, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
            return false;
        }
    if (!t->Post()) {
        // The error text is read before Cancel, so that it is the one Post left.
        DarrerError = t->LastError().message;
        t->Cancel();
        MostraMissatge(DarrerError, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
        return false;
    }
    return true;
}

// Runs on each change of the list, from the user or from the previous and next buttons. Leaving
// entry 2 for 3 first stores row 2; only if that succeeds is row 3 loaded and remembered as the
// current one.
void tZ72MantaF::ComboNumDocChange()
{
    const int actual = ComboNumDoc->currentIndex();
    if (fUltimItemIndexCombo >= 0 && fUltimItemIndexCombo != actual && !GravaValorsRegistre(fUltimItemIndexCombo)) {
        // The row left keeps the list on it until its values convert.
        ComboNumDoc->blockSignals(true);
        ComboNumDoc->setCurrentIndex(fUltimItemIndexCombo);
        ComboNumDoc->blockSignals(false);
        return;
    }
    MostraValorsRegistre(actual);
    fUltimItemIndexCombo = actual;
    RefrescaBotonsSegonsPosicio();
}

// The list only writes a row when it is left, so the row on screen has to be stored here. A
// refused value keeps the window open.
void tZ72MantaF::BotoINTClick()
{
    if (!GravaValorsRegistre(ComboNumDoc->count() > 0 ? ComboNumDoc->currentIndex() : -1))
        return;
    done(mrOk);
}

void tZ72MantaF::BotoANTERIORClick()
{
    if (ComboNumDoc->currentIndex() > 0)
        ComboNumDoc->setCurrentIndex(ComboNumDoc->currentIndex() - 1);
}

void tZ72MantaF::BotoSEGUENTClick()
{
    if (ComboNumDoc->currentIndex() + 1 < ComboNumDoc->count())
        ComboNumDoc->setCurrentIndex(ComboNumDoc->currentIndex() + 1);
}

// Goes to the field with the lowest TabOrder, passing over fields that have none, but the row list
// takes precedence when it is shown.
void tZ72MantaF::BotoINIClick()
{
    QWidget* primer = nullptr;
    int menor = INT_MAX;
    for (QWidget* w : ControlsCamps())
        if (w->property("TabOrder").isValid() && w->property("TabOrder").toInt() < menor) {
            menor = w->property("TabOrder").toInt();
            primer = w;
        }
    if (ComboNumDoc->isVisible())
        primer = ComboNumDoc;
    if (primer)
        primer->setFocus();
}

void tZ72MantaF::BotoFINClick()
{
    BotoINT->setFocus();
}

// The field with the highest TabOrder among those that can take focus: orders 3, 7 and 5 give the
// one with 7. A field without the property counts as 0, and null comes back when there is no
// candidate.
QWidget* tZ72MantaF::DarrerControlTabulacio() const
{
    QWidget* darrer = nullptr;
    int major = -1;
    for (QWidget* w : ControlsCamps())
        if (w->focusPolicy() != Qt::NoFocus && w->property("TabOrder").toInt() > major) {
            major = w->property("TabOrder").toInt();
            darrer = w;
        }
    return darrer;
}

void tZ72MantaF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Enter on the last field moves to the accept button instead of following the base handling.
    // Clearing Key marks the key as used.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && focusWidget() && focusWidget() == DarrerControlTabulacio()
        && BotoFIN->isEnabled()) {
        BotoFINClick();
        Key = 0;
        return;
    }
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
}

bool tZ72MantaF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const bool abans = fEnfocatINT;
        // The buttons depend on whether the accept button has the focus, so they are refreshed
        // only when that changes and not on moves between fields.
        fEnfocatINT = focusWidget() == BotoINT || (watched == BotoINT && e->type() == QEvent::FocusIn);
        if (abans != fEnfocatINT)
            RefrescaBotonsSegonsPosicio();
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

void tZ72MantaF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    for (tControlsAModificar c : {tBotoConfig, tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF2, tBotoF4,
                                  tBotoINS, tBotoSUP, tBotoF1})
        parModificacions[c].pVisible = false;
    parModificacions[tBotoF3].pEnabled = false;
    const bool varies = ComboNumDoc && ComboNumDoc->count() > 1;
    const int i = ComboNumDoc ? ComboNumDoc->currentIndex() : -1;
    parModificacions[tBotoANT].pVisible = varies;
    parModificacions[tBotoSIG].pVisible = varies;
    // Moving between rows is offered only from the accept button. With three rows and the first
    // shown, previous is disabled and next enabled, since 0 + 1 is less than 3.
    parModificacions[tBotoANT].pEnabled = varies && fEnfocatINT && i > 0;
    parModificacions[tBotoSIG].pEnabled = varies && fEnfocatINT && i + 1 < ComboNumDoc->count();
    parModificacions[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
    parModificacions[tBotoFIN].pTipusImatge = tBoto_FIN_Final;
    parModificacions[tBotoINI].pEnabled = fEnfocatINT;
    parModificacions[tBotoFIN].pEnabled = !fEnfocatINT;
    // Comes last because it overrides the states set above. The visible accept button is off in
    // design mode; Enter reaches the designer through BotoNil.
    if (fDisseny) {
        for (tControlsAModificar c : {tBotoF1, tBotoF3, tBotoANT, tBotoSIG})
            parModificacions[c].pVisible = false;
        for (tControlsAModificar c : {tBotoINI, tBotoFIN, tBotoINT})
            parModificacions[c].pEnabled = false;
    }
}

// Opens the window in data mode and returns its modal result. Rows are written straight into
// parValors, each one as the user leaves it and the last on accepting.
int MostraCampsExtraLinies(MemoryTable* parValors, const QString& parTaula, int parColor, int parTag)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("Configuracion"), QStringLiteral("N"));
    opcions.fPosaValorOpcio(QStringLiteral("Tabla"), parTaula);
    opcions.fPosaValorOpcio(QStringLiteral("Color"), parColor);
    opcions.fPosaValorOpcio(QStringLiteral("Tag"), parTag);
    opcions.fPosaValorOpcio(QStringLiteral("Datos"), QVariant::fromValue(static_cast<void*>(parValors)));
    return MostraFinestraModalAmbOpcions<tZ72MantaF>(0, opcions);
}
