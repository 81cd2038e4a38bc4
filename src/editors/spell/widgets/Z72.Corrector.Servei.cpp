/*
 * Holds one spelling engine and connects it to the text controls that register with it. Motor()
 * builds the engine on first need from the user's stored options, and no control is marked until
 * it exists. Multi-line edits get a highlighter attached to their document, while one-line edits,
 * which offer no document to attach to, are painted over from the event filter. The same filter
 * turns a context-menu event over a misspelt word into a suggestion menu. Marks are computed only
 * when a block is highlighted or an edit is painted, so a change to the engine's options or words
 * has to be followed by Remarca().
 */
#include "Z72.Corrector.Servei.h"

#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Corrector.Configuracio.h"
#include "Z72.Corrector.Dialeg.h"
#include "Z72.Finestres.Dlg.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Turns null by itself when the application object, its parent, deletes the service first; freeing
// it afterwards then deletes a null pointer, which does nothing.
QPointer<TZ72CorrectorOrtografic> gServei;

// Key of the stored options. With a language number appended it is the key of that language's
// personal dictionary, so language 1 uses Z72SPEL1.
const QString kIdent = QStringLiteral("Z72SPEL");

// Gives null for a one-line edit as for other widgets, so callers that accept one-line edits test
// for them separately.
QTextDocument* DocumentDe(QWidget* w)
{
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->document();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->document();
    return nullptr;
}

// A widget that is none of the three kinds counts as read-only, so it is never offered a
// correction.
bool EsLectura(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->isReadOnly();
    return true;
}

// The x of the place before character parPosicio of a one-line edit, in its own coordinates: the
// caret's place gives the scrolling and the margins, the font the rest.
int XDeLinia(const QLineEdit* e, int parPosicio)
{
    // With characters 8 pixels wide, the caret at position 5 drawn at x 60 and position 2 asked
    // for, the result is 60 + 16 - 40 = 36. A position scrolled out to the left can come out
    // negative, so the painting clips.
    const QFontMetrics fm(e->font());
    const QString t = e->displayText();
    const int cursor = e->cursorPosition();
    return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() + fm.horizontalAdvance(t.left(parPosicio)) - fm.horizontalAdvance(t.left(cursor));
}

// Empty without the global object; HiHaConfiguracio() is false in that case too, and the settings
// calls are made only when it is true.
QString Usuari()
{
    return ExisteixGLOB() ? GLOB().LUsuari() : QString();
}

bool HiHaConfiguracio()
{
    // Each pointer is tested before the next step goes through it. Settings are read and written
    // only while the common connection is open.
    return ExisteixGLOB() && GLOB().ThreadPrincipal && GLOB().ThreadPrincipal->ConnexioComu().Connected();
}

}  // namespace

QString TextCorrector(int parId, const char* parReserva)
{
    // An id of 0 or less stands for a text without a language entry: the reserve text is then used
    // directly, read as UTF-8.
    return parId > 0 ? TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)) : QString::fromUtf8(parReserva);
}

TZ72CorrectorOrtografic* DonaCorrectorOrtografic()
{
    // The application object as parent destroys the service at the latest when it goes itself. A
    // call made after the service was freed creates a new one with no controls registered.
    if (!gServei)
        gServei = new TZ72CorrectorOrtografic(QApplication::instance());
    return gServei;
}

void AlliberaCorrectorOrtografic()
{
    delete gServei.data();
}

// ---- Marking ----

tZ72MarcadorOrtografic::tZ72MarcadorOrtografic(QTextDocument* parDocument, const tZ72MotorOrtografic* parMotor)
    : QSyntaxHighlighter(parDocument), fMotor(parMotor)
{
}

// The engine sees the text of one block alone, so the positions it answers are already relative to
// the block, as setFormat() needs them. Repeated words are underlined here too, whereas
// ErrorsLinia() leaves them out for one-line edits.
void tZ72MarcadorOrtografic::highlightBlock(const QString& parText)
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    f.setUnderlineColor(Qt::red);
    for (const tZ72ParaulaErronia& e : fMotor->Errors(parText))
        setFormat(e.Inici, e.Longitud, f);
}

// ---- Service ----

TZ72CorrectorOrtografic::TZ72CorrectorOrtografic(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TZ72CorrectorOrtografic"));
    // Kept in a replaceable function, so that a caller can report the missing dictionary in
    // another way; Motor() hands it the package name.
    OnFaltaDiccionari = [](const QString& parPaquet) {
        MostraMissatge(TextCorrector(0, "No está instalado el diccionario del corrector ortográfico (paquete %1).").arg(parPaquet),
                       mtWarning, mbOK, 0, TextCorrector(3500, "Corrector ortográfico"), bdAceptar);
    };
}

TZ72CorrectorOrtografic::~TZ72CorrectorOrtografic()
{
    // The markers belong to documents that may outlive the service, and each holds a bare pointer
    // to the engine. They have to go here, before the engine is destroyed with the members. A
    // marker whose document went first is already null.
    for (const auto& m : std::as_const(fMarcadors))
        delete m.data();
}

tZ72MotorOrtografic* TZ72CorrectorOrtografic::Motor()
{
    if (fMotor)
        return fMotor.get();
    // The engine is built in a local pointer and reaches fMotor only once its dictionary has
    // loaded, so a failed attempt leaves nothing half made and the next call starts afresh.
    auto motor = std::make_unique<tZ72MotorOrtografic>();
    // The user's stored options, then the main dictionary they name (the first language's by default).
    if (HiHaConfiguracio()) {
        std::unique_ptr<QDomDocument> doc;
        if (LlegeixConfiguracioXML(2, kIdent, Usuari(), nullptr, doc) && doc)
            LlegeixConfiguracioOrtografica(*doc, motor->Configuracio);
    }
    // The language is taken from the first entry just below, so the list must not be empty from
    // here on.
    if (motor->Configuracio.Principals.isEmpty())
        motor->Configuracio.Principals << FitxerDiccionari(1);
    const int llengua = NumeroLlenguaDiccionari(motor->Configuracio.Principals.first());
    if (!motor->PosaLlengua(llengua)) {
        // The dictionary is the module: without it there is no engine.
        if (!fAvisat && OnFaltaDiccionari) {
            // Shown once per service: Motor() runs again for each control registered while live
            // checking is on, and each failing call would otherwise repeat the message.
            fAvisat = true;
            const tZ72LlenguaOrtografica* l = LlenguaOrtografica(llengua);
            // A language number without an entry has no package to name, so its dictionary's file
            // name is given instead.
            OnFaltaDiccionari(l ? l->Paquet : FitxerDiccionari(llengua));
        }
        return nullptr;
    }
    // Loaded only after the main dictionary was accepted, so that both are of the same language
    // when the engine is put in use.
    motor->Personal = CarregaDiccionariPersonal(llengua);
    fMotor = std::move(motor);
    return fMotor.get();
}

QString TZ72CorrectorOrtografic::NomIdiomaActiu() const
{
    // Asking for the name does not create the engine; the answer is empty until something else
    // has.
    const tZ72LlenguaOrtografica* l = fMotor ? LlenguaOrtografica(fMotor->Llengua()) : nullptr;
    return l ? l->Titol : QString();
}

tZ72DiccionariPersonal TZ72CorrectorOrtografic::CarregaDiccionariPersonal(int parLlengua) const
{
    // The number given here comes back as Llengua when the dictionary is stored, which makes the
    // key written the same as the key read.
    tZ72DiccionariPersonal d(parLlengua);
    if (HiHaConfiguracio()) {
        std::unique_ptr<QBuffer> stream;
        if (LlegeixConfiguracioStream(2, kIdent + QString::number(parLlengua), Usuari(), nullptr, stream) && stream)
            d.Carrega(stream->data());  // a damaged value leaves it empty, unmodified
    }
    return d;
}

void TZ72CorrectorOrtografic::GravaDiccionariPersonal(tZ72DiccionariPersonal& parDiccionari)
{
    // Only a dictionary changed in this run is stored: one that could not be read is left as it is.
    if (!parDiccionari.Modificat || !HiHaConfiguracio())
        return;
    // The store takes a stream, so the serialised bytes are wrapped in a buffer that must be open
    // for reading.
    QBuffer b;
    b.setData(parDiccionari.Serialitza());
    b.open(QIODevice::ReadOnly);
    GravaConfiguracioStream(2, kIdent + QString::number(parDiccionari.Llengua), Usuari(), nullptr, b);
    // Cleared so that another call without new changes writes nothing.
    parDiccionari.Modificat = false;
}

void TZ72CorrectorOrtografic::GravaDiccionariUsuariActiu()
{
    if (fMotor)
        GravaDiccionariPersonal(fMotor->Personal);
}

bool TZ72CorrectorOrtografic::MostraOpcions(QWidget* parPropietari)
{
    tZ72MotorOrtografic* motor = Motor();
    // A missing engine and a cancelled dialog both answer false, and in neither case is anything
    // stored or marked again here.
    if (motor == nullptr)
        return false;
    TZ72FinestraCorrectorOrtograficConfiguracio dlg(*this, *motor, parPropietari);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    GravaConfiguracio();
    const int llengua = dlg.LlenguaTriada();
    if (llengua > 0 && llengua != motor->Llengua()) {
        // The dialog's dictionary for the chosen language is copied first and put in the engine
        // only when PosaLlengua() succeeds. When it fails, the engine keeps the personal words it
        // had.
        tZ72DiccionariPersonal personal = *dlg.Diccionari(llengua);
        if (motor->PosaLlengua(llengua))
            motor->Personal = std::move(personal);
    }
    Remarca();
    return true;
}

void TZ72CorrectorOrtografic::GravaConfiguracio()
{
    // The options live inside the engine. Without one nothing was loaded that could be written,
    // and the stored options stay as they are.
    if (!fMotor || !HiHaConfiguracio())
        return;
    QDomDocument doc;
    PreparaDocumentXML(doc);
    EscriuConfiguracioOrtografica(fMotor->Configuracio, doc);
    GravaConfiguracioXML(2, kIdent, Usuari(), nullptr, doc);
}

bool TZ72CorrectorOrtografic::EsRegistrat(QWidget* parControl) const
{
    return fControls.contains(parControl) || fControlsSempre.contains(parControl);
}

void TZ72CorrectorOrtografic::AfegeixControl(QWidget* parControl, bool parSempreActiu)
{
    if (!parControl || EsRegistrat(parControl))
        return;
    (parSempreActiu ? fControlsSempre : fControls).append(parControl);
    connect(parControl, &QObject::destroyed, this, [this, parControl] {
        // The control is going: its marks go with its document (the marker is the document's child).
        fMarcadors.remove(parControl);
        // When destroyed is emitted the object is no longer a QLineEdit, so the cast in
        // Desenganxa() would not recognise it. Its entry in the list has turned null by then and
        // is dropped by that.
        fLinies.removeIf([](const QPointer<QLineEdit>& l) { return l.isNull(); });
        TreuControl(parControl);
    });
    // A rich-text editor that loads a document shows another text document: the marks follow.
    if (auto* e = qobject_cast<tZ72EditorRTF*>(parControl))
        connect(e, &tZ72EditorRTF::DocumentCanviat, this, [this, e] {
            if (fMarcadors.contains(e))
                Enganxa(e);
        });
    // The flags are tested before Motor(), so registering an ordinary control with live checking
    // off does not load a dictionary.
    if ((fActiu || parSempreActiu) && Motor())
        Enganxa(parControl);
}

void TZ72CorrectorOrtografic::TreuControl(QWidget* parControl)
{
    // Goes backwards so that removing an entry does not shift those still to be visited. Entries
    // left null by destroyed controls are cleared on the way.
    for (auto* llista : {&fControls, &fControlsSempre})
        for (qsizetype i = llista->size() - 1; i >= 0; --i)
            if ((*llista)[i].data() == parControl || (*llista)[i].isNull()) {
                llista->removeAt(i);
            }
    // Drops the connections made on registration; a control registered again later would otherwise
    // have each of them twice.
    disconnect(parControl, nullptr, this, nullptr);
    Desenganxa(parControl);
}

void TZ72CorrectorOrtografic::Enganxa(QWidget* w)
{
    // A one-line edit is marked by painting over it.
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        if (!fMotor || fLinies.contains(l))
            return;
        fLinies.append(l);
        // The filter receives the edit's paint and context-menu events, and the update below makes
        // the marks appear without waiting for the next change of text.
        l->installEventFilter(this);
        l->update();
        return;
    }
    QTextDocument* doc = DocumentDe(w);
    if (!doc || !fMotor)
        return;
    // A reference into the hash: a new control gets an empty entry here, and the assignment below
    // stores the marker in it.
    QPointer<tZ72MarcadorOrtografic>& m = fMarcadors[w];
    // The document is marked already. With a different one, the editor has changed documents and
    // the old marker is replaced.
    if (m && m->document() == doc)
        return;
    delete m.data();
    m = new tZ72MarcadorOrtografic(doc, fMotor.get());
    m->rehighlight();  // marked now, not at the next turn of the event loop
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        // A text edit's context-menu events arrive at its viewport, which is why eventFilter()
        // looks for the control in the parent of the object it watches.
        t->viewport()->installEventFilter(this);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->viewport()->installEventFilter(this);
    }
}

void TZ72CorrectorOrtografic::Desenganxa(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        if (fLinies.removeAll(l) > 0) {
            l->removeEventFilter(this);
            l->update();
        }
        return;
    }
    // The entry leaves the hash before the marker is touched, so EsMarcat() is false from here on.
    const QPointer<tZ72MarcadorOrtografic> m = fMarcadors.take(w);
    if (m) {
        QTextDocument* doc = m->document();
        m->setDocument(nullptr);  // the marks go
        delete m.data();
        Q_UNUSED(doc);
    }
}

void TZ72CorrectorOrtografic::Remarca()
{
    // By itself a highlighter goes over changed blocks only, so each is told to redo its whole
    // document. For one-line edits a repaint is enough, because PintaLinia() asks the engine every
    // time.
    for (const auto& m : std::as_const(fMarcadors))
        if (m)
            m->rehighlight();
    for (const QPointer<QLineEdit>& l : std::as_const(fLinies))
        if (l)
            l->update();
}

bool TZ72CorrectorOrtografic::EsMarcat(QWidget* parControl) const
{
    return fMarcadors.contains(parControl) || fLinies.contains(qobject_cast<QLineEdit*>(parControl));
}

QList<tZ72ParaulaErronia> TZ72CorrectorOrtografic::ErrorsLinia(const QLineEdit* parEdit) const
{
    // In the password modes the edit may show something other than text(), and marks placed from
    // text() would not fit the characters on screen.
    if (!fMotor || parEdit->echoMode() != QLineEdit::Normal)
        return {};
    QList<tZ72ParaulaErronia> r;
    for (const tZ72ParaulaErronia& e : fMotor->Errors(parEdit->text()))
        if (!e.Repetida)
            r << e;
    return r;
}

void TZ72CorrectorOrtografic::PintaLinia(QLineEdit* parEdit)
{
    const QList<tZ72ParaulaErronia> errors = ErrorsLinia(parEdit);
    if (errors.isEmpty())
        return;
    QPainter p(parEdit);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 1));
    // A word partly scrolled out of view has coordinates beyond the edit; the clip keeps its wave
    // within the contents.
    p.setClipRect(parEdit->contentsRect());
    const int y = parEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottom() - 1;
    for (const tZ72ParaulaErronia& e : errors) {
        const int x0 = XDeLinia(parEdit, e.Inici), x1 = XDeLinia(parEdit, e.Inici + e.Longitud);
        // A wavy line under the word.
        QPainterPath ona;
        ona.moveTo(x0, y);
        // Steps of 2 pixels alternate between 2 above the base line and the line itself: from x0 =
        // 10 the points are (12, y - 2), (14, y), (16, y - 2). An odd width ends one pixel past
        // x1.
        for (int x = x0, pas = 0; x < x1; x += 2, ++pas)
            ona.lineTo(x + 2, y + ((pas % 2) ? 0 : -2));
        p.drawPath(ona);
    }
}

void TZ72CorrectorOrtografic::SetLiveSpellingActiu(bool parActiu)
{
    fActiu = parActiu;
    if (parActiu) {
        if (!Motor())
            return;
        for (auto* llista : {&fControls, &fControlsSempre})
            for (const QPointer<QWidget>& w : std::as_const(*llista))
                if (w)
                    Enganxa(w);
    } else if (fMotor) {
        // Only the ordinary controls lose their marks; those in fControlsSempre stay marked while
        // live checking is off.
        for (qsizetype i = fControls.size() - 1; i >= 0; --i)
            if (fControls[i])
                Desenganxa(fControls[i]);
    }
}

int TZ72CorrectorOrtografic::Ordre(int parOrdre)
{
    switch (parOrdre) {
    case 0: SetLiveSpellingActiu(false); break;
    case 1: SetLiveSpellingActiu(true); break;
    case -1: SetLiveSpellingActiu(!fActiu); break;
    // Also turns live checking on when it finds a registered control it can check, so the answer
    // is then 1.
    case -3: IniciaCorreccio(); break;
    // Any other number changes nothing and only reports the current state.
    default: break;
    }
    return fActiu ? 1 : 0;
}

void TZ72CorrectorOrtografic::IniciaCorreccio()
{
    QWidget* w = QApplication::focusWidget();
    // Without the application's focus (a window not yet active), the control the active window
    // gave its focus to.
    if (!w || !EsRegistrat(w)) {
        // An open modal window comes before the active one, as it is the one that can take input.
        QWidget* finestra = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        if (finestra && finestra->focusWidget())
            w = finestra->focusWidget();
    }
    // The focus may be on the viewport of a text control.
    if (w && !EsRegistrat(w) && w->parentWidget() && EsRegistrat(w->parentWidget()))
        w = w->parentWidget();
    // Decided before live checking is turned on, so the command given with the focus elsewhere
    // leaves the state as it was.
    if (!w || !EsRegistrat(w) || (!DocumentDe(w) && !qobject_cast<QLineEdit*>(w)))
        return;
    SetLiveSpellingActiu(true);
    Corregeix(w);
}

bool TZ72CorrectorOrtografic::Corregeix(QWidget* parControl)
{
    tZ72MotorOrtografic* m = Motor();
    auto* linia = qobject_cast<QLineEdit*>(parControl);
    // A one-line edit is checked on a document of its text, written back when it changed.
    QTextDocument docLinia;
    if (linia)
        docLinia.setPlainText(linia->text());
    QTextDocument* doc = linia ? &docLinia : DocumentDe(parControl);
    if (!m || !doc)
        return false;
    // True although nothing is checked: false is kept for a missing engine or a control without
    // text to check.
    if (EsLectura(parControl))
        return true;
    TZ72FinestraCorrectorOrtografic dialeg(*this, doc, parControl->window());
    if (dialeg.Comenca())
        dialeg.exec();
    else
        MostraMissatge(TextCorrector(3512, "La revisión ortográfica ha terminado."), mtInformation, mbOK, 0,
                       TextCorrector(3500, "Corrector ortográfico"), bdAceptar);
    // Written only on a difference, because setText() clears the edit's undo history and moves its
    // caret to the end.
    if (linia && docLinia.toPlainText() != linia->text())
        linia->setText(docLinia.toPlainText());
    // Words ignored or added during the check may occur in other controls as well, so all marks
    // are refreshed, not just this control's.
    Remarca();
    return true;
}

bool TZ72CorrectorOrtografic::eventFilter(QObject* parObjecte, QEvent* parEvent)
{
    if (auto* l = qobject_cast<QLineEdit*>(parObjecte); l && fLinies.contains(l)) {
        if (parEvent->type() == QEvent::Paint && !fPintant) {
            // The edit paints itself first, the marks go over it.
            fPintant = true;
            // Calls the edit's own handler without passing through the event filters again.
            // Returning true afterwards stops Qt from delivering the same paint event a second
            // time, which would draw the edit over the marks.
            static_cast<QObject*>(l)->event(parEvent);
            PintaLinia(l);
            fPintant = false;
            return true;
        }
        if (parEvent->type() == QEvent::ContextMenu) {
            auto* e = static_cast<QContextMenuEvent*>(parEvent);
            // False means there is no misspelt word at that point or the edit is read-only; the
            // event then goes on and the edit shows its normal menu.
            if (MenuSuggeriments(l, e->pos(), e->globalPos()))
                return true;
        }
    }
    if (parEvent->type() == QEvent::ContextMenu) {
        auto* vista = qobject_cast<QWidget*>(parObjecte);
        QWidget* control = vista ? vista->parentWidget() : nullptr;
        if (control && fMarcadors.contains(control)) {
            auto* e = static_cast<QContextMenuEvent*>(parEvent);
            if (MenuSuggeriments(control, e->pos(), e->globalPos()))
                return true;
        }
    }
    return QObject::eventFilter(parObjecte, parEvent);
}

void TZ72CorrectorOrtografic::MostraMenuSuggeriments(QWidget* parControl, const QString& parParaula, const QPoint& parGlobal,
                                                      const std::function<void(const QString&)>& parSubstitueix)
{
    // exec() below returns only when the menu has closed, so a menu on the stack lives long enough
    // for the action chosen.
    QMenu menu(parControl);
    menu.setObjectName(QStringLiteral("MenuCorrector"));
    const QStringList s = fMotor->Suggeriments(parParaula);
    for (const QString& q : s.mid(0, 8))
        menu.addAction(q, parControl, [parSubstitueix, q] { parSubstitueix(q); });
    if (s.isEmpty())
        menu.addAction(TextCorrector(3505, "(sin sugerencias)"))->setEnabled(false);
    menu.addSeparator();
    menu.addAction(TextCorrector(3507, "Ignorar todas"), this, [this, parParaula] {
        fMotor->Ignorades << parParaula;
        Remarca();
    });
    menu.addAction(TextCorrector(3508, "Añadir"), this, [this, parParaula] {
        fMotor->Personal.Afegeix(parParaula);
        Remarca();
    });
    menu.addAction(TextCorrector(3511, "Corrector ortográfico..."), this, [this, parControl] { Corregeix(parControl); });
    menu.exec(parGlobal);
}

bool TZ72CorrectorOrtografic::MenuSuggeriments(QWidget* parControl, const QPoint& parPunt, const QPoint& parGlobal)
{
    if (!fMotor || EsLectura(parControl))
        return false;
    if (auto* l = qobject_cast<QLineEdit*>(parControl)) {
        const int pos = l->cursorPositionAt(parPunt);
        for (const tZ72ParaulaErronia& e : ErrorsLinia(l)) {
            // Both ends count as inside, so a click just after the last letter still finds the
            // word: one starting at 4 with length 5 matches positions 4 to 9.
            if (pos < e.Inici || pos > e.Inici + e.Longitud)
                continue;
            MostraMenuSuggeriments(parControl, e.Paraula, parGlobal, [l, e](const QString& q) {
                QString t = l->text();
                // Replaces by position, so other occurrences of the same word stay as they are.
                t.replace(e.Inici, e.Longitud, q);
                l->setText(t);
            });
            return true;
        }
        return false;
    }
    QTextCursor c;
    if (auto* t = qobject_cast<QTextEdit*>(parControl))
        c = t->cursorForPosition(parPunt);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(parControl))
        c = p->cursorForPosition(parPunt);
    else
        return false;
    const QTextBlock b = c.block();
    // The engine's positions count from the start of the block: a block at 120 and a click at 127
    // give 7.
    const int enBloc = c.position() - b.position();
    for (const tZ72ParaulaErronia& e : fMotor->Errors(b.text())) {
        // Repeated words are underlined but get no suggestion menu; the event goes on to the edit
        // instead.
        if (enBloc < e.Inici || enBloc > e.Inici + e.Longitud || e.Repetida)
            continue;
        const int inici = b.position() + e.Inici;
        QTextDocument* doc = c.document();
        MostraMenuSuggeriments(parControl, e.Paraula, parGlobal, [doc, inici, e](const QString& q) {
            QTextCursor r(doc);
            r.setPosition(inici);
            // With the word selected, insertText() replaces it as a single edit that the
            // document's undo can take back.
            r.setPosition(inici + e.Longitud, QTextCursor::KeepAnchor);
            r.insertText(q);
        });
        return true;
    }
    return false;
}
