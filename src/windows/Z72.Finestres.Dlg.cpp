/*
 * Builds and runs the program's modal message box, from marked-up text to the code of the button
 * pressed. MostraMissatge makes one dialog, has Prepara lay it out, centres it and runs it; the
 * three id variants only read texts first. Inside Prepara the markup becomes formatted text, the
 * wrapped lines are counted, and that count sets the heights and the place of the button row.
 * Clicks, and Escape through them, end in done() with a result code. InstallaMissatgesFramework
 * sends the helper library's questions and notices, and the global state's confirmation hook, down
 * the same path.
 */
#include "Z72.Finestres.Dlg.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace {

// Design sizes of the dialog.
constexpr int kAmpladaFinestra = 420;
constexpr int kPanellLeft = 19;
constexpr int kPanellAmplada = 398;
constexpr int kTextoLeft = 49;
constexpr int kTextoTop = 32;
// The wrap width. Formatting, line counting and the control's geometry must share it, or the
// counted lines would differ from the shown ones.
constexpr int kTextoAmplada = 329;
constexpr int kAlcadaLinia = 16;
// Step from one button's left edge to the next one's.
constexpr int kSeparacioBotons = 118;
// The window sizes above count the frame and the caption bar; the client area is this much smaller.
constexpr int kMarcAmplada = 6;
constexpr int kMarcAlcada = 29;

// Tag given to the shared Retry button while it stands for Abort.
constexpr int kTextAbortar = 171;

// One char-format run found in a message text.
struct Tram {
    // Bold when true, underlined otherwise.
    bool negreta;
    // Offset in the text once the markers are gone and a line break is one character, which makes
    // it a document position.
    int inici;
    int longitud;
};

// The line count of a document laid out at width, wrapped lines included and a last empty line
// not counted (at least one line).
int ComptaLinies(const QTextDocument& original, int amplada)
{
    // Measured on a clone, so that the margin and width set here do not touch the document on
    // screen.
    std::unique_ptr<QTextDocument> doc(original.clone());
    doc->setDocumentMargin(0);
    doc->setTextWidth(amplada);
    // Asking for the size forces the layout through to the end, so the line counts below cover the
    // whole text.
    doc->documentLayout()->documentSize();
    int linies = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const bool darrera = !b.next().isValid();
        // "a" followed by a line break has two blocks and counts as one line; an entirely empty
        // text keeps its only block and also counts as one.
        if (darrera && b.text().isEmpty() && b != doc->begin())
            break;
        linies += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
    }
    return std::max(1, linies);
}

// Null when there is no global state, no main window or one that is not shown; MostraMissatge then
// falls back to the screen.
QWidget* FinestraPrincipalVisible()
{
    if (!ExisteixGLOB())
        return nullptr;
    QWidget* w = qobject_cast<QWidget*>(GLOB().FinestraPrincipal());
    return w && w->isVisible() ? w : nullptr;
}

// A language text, empty when the id has none.
QString LlegeixTextMissatge(int parId)
{
    if (parId == 0)
        return QString();
    const QString entrada = Idioma().LlegeixTextiHint(parId, true);
    // Only the part before the first bar is kept: "A|B" gives "A", and an entry without a bar is
    // used whole.
    const qsizetype barra = entrada.indexOf(QLatin1Char('|'));
    return barra < 0 ? entrada : entrada.left(barra);
}

// The default-button code that matches a modal result, OK when none does.
int CodiBotoDefecte(int parResultat)
{
    // Results and default codes number the buttons differently (mrNo is 7, bdNo is 1), so a result
    // must pass through here before Prepara can take it as the default.
    switch (parResultat) {
    case mrYes: return bdSi;
    case mrNo: return bdNo;
    case mrCancel: return bdCancelar;
    case mrAbort: return bdAbortar;
    case mrRetry: return bdReintentar;
    case mrIgnore: return bdIgnorar;
    default: return bdAceptar;
    }
}

}  // namespace

// Creates all the controls once with fixed names; nothing is fitted to a message until Prepara
// runs.
TZ72DLGF::TZ72DLGF(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    QFont lletra(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")));
    lletra.setPixelSize(12);
    setFont(lletra);

    Panell = new QWidget(this);
    Panell->setObjectName(QStringLiteral("Panell"));
    Panell->setGeometry(kPanellLeft, 0, kPanellAmplada, 124);
    // Disabled so that nothing inside takes the focus; the children keep their enabled look.
    Panell->setEnabled(false);

    ImageIcona = new QLabel(Panell);
    ImageIcona->setObjectName(QStringLiteral("ImageIcona"));
    ImageIcona->setGeometry(0, 22, 32, 34);
    ImageIcona->setAlignment(Qt::AlignCenter);

    Texto = new QTextEdit(Panell);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setGeometry(kTextoLeft, kTextoTop, kTextoAmplada, 80);
    Texto->setFrameShape(QFrame::NoFrame);
    Texto->setReadOnly(true);
    Texto->setFocusPolicy(Qt::NoFocus);
    Texto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Texto->document()->setDocumentMargin(0);
    Texto->setFont(lletra);
    // The dialog's face colour behind the text and the window-text colour, also while disabled.
    QPalette paleta = Texto->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paleta.setColor(g, QPalette::Base, palette().color(QPalette::Active, QPalette::Button));
        paleta.setColor(g, QPalette::Text, palette().color(QPalette::Active, QPalette::WindowText));
    }
    Texto->setPalette(paleta);

    auto creaBoto = [this](const char* nom, tZ72ButtonTipusBotoLlarg tipus) {
        auto* b = new tZ72BotoLlarg(this);
        b->setObjectName(QLatin1String(nom));
        b->SetTipusBoto(tipus);
        // Hidden and out of the focus order until Prepara picks the button for a message.
        b->hide();
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b] {
            // The property is read at click time and wins over ModalResult(), which lets Prepara
            // give the shared button another answer after it was connected.
            done(b->property("resultat").isValid() ? b->property("resultat").toInt() : b->ModalResult());
        });
        return b;
    };
    // Tab order: Cancel, OK, No, Yes, Retry, Ignore.
    Cancelar = creaBoto("Cancelar", tZ72TSBLL_Cancelar);
    Aceptar = creaBoto("Aceptar", tZ72TSBLL_Aceptar);
    No = creaBoto("No", tZ72TSBLL_No);
    Si = creaBoto("Si", tZ72TSBLL_Si);
    Reintentar = creaBoto("Reintentar", tZ72TSBLL_Reintentar);
    Ignorar = creaBoto("Ignorar", tZ72TSBLL_Ignorar);
    setTabOrder(Cancelar, Aceptar);
    setTabOrder(Aceptar, No);
    setTabOrder(No, Si);
    setTabOrder(Si, Reintentar);
    setTabOrder(Reintentar, Ignorar);

    // Comes last because the language pass needs the buttons to exist.
    FormCreate();
}

void TZ72DLGF::FormCreate()
{
    // The buttons' captions in the interface language; the built-in ones without a catalogue.
    if (Idioma().Obert())
        PosaIdioma(this);
}

// The steps depend on each other: format the text, fix the line height, count the lines, then
// place everything from the count. Meant for a single call per dialog, since it shows the chosen
// buttons but hides none from an earlier call.
void TZ72DLGF::Prepara(const QString& parTexte, int parTipus, int parBotons, int parAjuda, const QString& parTitol,
                       int parBotoDefecte)
{
    Texto->clear();
    Texto->setPlainText(parTexte);
    FormataTexteMissatge(Texto, kTextoAmplada);

    // Vertical shift by kind, applied alike to text, panel and buttons: -2 for warnings and
    // confirmations, -3 for errors, -5 for information and custom.
    int d = -2;
    if (parTipus == mtInformation || parTipus == mtCustom)
        d = -5;
    else if (parTipus == mtError)
        d = -3;

    // Every line takes the same height, so that the text fills the lines counted for it.
    QTextCursor tot(Texto->document());
    // Has to follow FormataTexteMissatge, which sets the text again and so rebuilds the blocks
    // that carry this format.
    tot.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(kAlcadaLinia, QTextBlockFormat::FixedHeight);
    tot.mergeBlockFormat(format);

    fLinies = ComptaLinies(*Texto->document(), kTextoAmplada);
    // One spare line is added. A one-line warning gives 32 here, a panel height of 32 + 44 - 2 =
    // 74, an outer height of 165 and buttons at y = 82.
    const int alcadaTexto = (fLinies + 1) * kAlcadaLinia;
    Texto->setGeometry(kTextoLeft, kTextoTop + d, kTextoAmplada, alcadaTexto);
    Panell->setGeometry(kPanellLeft, 0, kPanellAmplada, alcadaTexto + 44 + d);
    fAlcadaFinestra = Panell->height() + 91;

    // The buttons, right-aligned in this order.
    struct Opcio {
        int bit;
        tZ72BotoLlarg* boto;
        int codi;
    };
    const Opcio ordre[] = {{mbOK, Aceptar, bdAceptar},           {mbYes, Si, bdSi},
                           {mbNo, No, bdNo},                     {mbCancel, Cancelar, bdCancelar},
                           {mbRetry, Reintentar, bdReintentar},  {mbAbort, Reintentar, bdAbortar},
                           {mbIgnore, Ignorar, bdIgnorar}};
    // Points into the local table above, so it must not outlive this call.
    QList<const Opcio*> mostrats;
    for (const Opcio& o : ordre) {
        // Abort and Retry share a control: with both set, Retry is shown.
        const bool repetit = std::any_of(mostrats.begin(), mostrats.end(),
                                         [&o](const Opcio* m) { return m->boto == o.boto; });
        // Retry precedes Abort in the table, which is what decides between them when both bits are
        // set.
        if ((parBotons & o.bit) && !repetit)
            mostrats.append(&o);
    }
    // The row grows leftwards from a fixed right end: 411 - 118 per button, so two buttons start
    // at 175 and 293.
    const int x0 = Panell->x() + Panell->width() - 6 - kSeparacioBotons * int(mostrats.size());
    const int y = alcadaTexto + 52 + d;
    fBotoInicial = nullptr;
    for (int i = 0; i < mostrats.size(); ++i) {
        tZ72BotoLlarg* b = mostrats[i]->boto;
        b->move(x0 + kSeparacioBotons * i, y);
        b->setEnabled(true);
        b->setFocusPolicy(Qt::StrongFocus);
        b->show();
        // Abort borrows the Retry control and needs its own tag, caption and result; without the
        // property a click would answer with the button's ModalResult().
        if (mostrats[i]->bit == mbAbort) {
            PosaTag(b, kTextAbortar);
            if (Idioma().Obert())
                PosaIdiomaObjecte(b, Idioma());
            else
                b->setText(QStringLiteral("Anular"));
            b->setProperty("resultat", mrAbort);
        }
        if (mostrats[i]->codi == parBotoDefecte)
            fBotoInicial = b;
    }
    if ((parBotons & mbNo) && Cancelar->isVisibleTo(this))
        Cancelar->setIcon(QIcon());
    // A default that is not shown gives the focus to the first shown button in tab order.
    if (!fBotoInicial) {
        for (tZ72BotoLlarg* b : {Cancelar, Aceptar, No, Si, Reintentar, Ignorar}) {
            // isVisibleTo() is used because the dialog itself is still hidden, so isVisible()
            // would be false for every button.
            if (b->isVisibleTo(this)) {
                fBotoInicial = b;
                break;
            }
        }
    }
    if (fBotoInicial)
        fBotoInicial->setFocus();

    // Sound and icon of the kind.
    QStyle::StandardPixmap icona = QStyle::SP_MessageBoxWarning;
    // Warnings and unknown kinds keep this icon.
    fIcona = imAvis;
    switch (parTipus) {
    case mtError: fIcona = imError; icona = QStyle::SP_MessageBoxCritical; break;
    case mtInformation: fIcona = imInformacio; icona = QStyle::SP_MessageBoxInformation; break;
    case mtConfirmation: fIcona = imPregunta; icona = QStyle::SP_MessageBoxQuestion; break;
    case mtCustom:
        // An exact comparison: a custom message counts as information only with OK alone, and any
        // further button leaves it the warning icon.
        if (parBotons == mbOK) {
            fIcona = imInformacio;
            icona = QStyle::SP_MessageBoxInformation;
        }
        break;
    default: break;
    }
    ImageIcona->setPixmap(style()->standardIcon(icona, nullptr, this).pixmap(32, 32));

    fAjuda = parAjuda;
    // F1 on the message shows its help.
    setProperty("HelpContext", parAjuda);
    setWindowTitle(parTitol);
    // The layout works in outer sizes while Qt sets the client area, so the frame comes off here:
    // the one-line warning's 165 becomes 136.
    setFixedSize(kAmpladaFinestra - kMarcAmplada, fAlcadaFinestra - kMarcAlcada);
}

// Collects in tab order but inserts by x, because the arrow keys must follow the row as seen and
// the tab order runs differently.
QList<tZ72BotoLlarg*> TZ72DLGF::BotonsVisibles() const
{
    QList<tZ72BotoLlarg*> r;
    for (tZ72BotoLlarg* b : {Cancelar, Aceptar, No, Si, Reintentar, Ignorar}) {
        if (b->isVisibleTo(this)) {
            // Before the first one whose left edge is greater or equal.
            auto it = std::find_if(r.begin(), r.end(), [b](tZ72BotoLlarg* a) { return a->x() >= b->x(); });
            r.insert(it, b);
        }
    }
    return r;
}

// QDialog also comes here when the close box is used, so the answer is Cancel even for a message
// that shows no Cancel button.
void TZ72DLGF::reject()
{
    done(mrCancel);
}

// Handles the arrows and Escape; a key left unchanged goes on to the rest of keyPressEvent.
void TZ72DLGF::FormKeyDown(int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Left || Key == Qt::Key_Right) {
        const QList<tZ72BotoLlarg*> botons = BotonsVisibles();
        auto* enfocat = qobject_cast<tZ72BotoLlarg*>(focusWidget());
        // With the focus elsewhere the arrow is not consumed.
        if (!enfocat || !botons.contains(enfocat))
            return;
        tZ72BotoLlarg* desti = nullptr;
        // The list runs left to right, so the last match for Left and the first match for Right
        // are the nearest neighbours. At either end there is no target and the focus stays,
        // without wrapping round.
        for (tZ72BotoLlarg* b : botons) {
            if (Key == Qt::Key_Left && b->x() < enfocat->x())
                desti = b;
            else if (Key == Qt::Key_Right && b->x() > enfocat->x() && !desti)
                desti = b;
        }
        if (desti)
            desti->setFocus(Key == Qt::Key_Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        Key = 0;
    } else if (Key == Qt::Key_Escape) {
        // Escape presses Cancel, or No when Cancel is not available, so the answer is that
        // button's own code.
        for (tZ72BotoLlarg* b : {Cancelar, No}) {
            if (b->isVisibleTo(this) && b->isEnabled()) {
                b->click();
                break;
            }
        }
        // Consumed even when neither button is there: an OK-only message does not close on Escape.
        Key = 0;
    }
}

// FormKeyDown goes first because QDialog would turn Escape into reject(), answering Cancel where
// the message offers only Yes and No.
void TZ72DLGF::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    FormKeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    // Enter is the focused button's; the dialog has no default button of its own.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The base class runs first; the position is then corrected, since centring on a main window near
// an edge can put part of the dialog off the screen.
void TZ72DLGF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    MantenirDinsPantalla(this);
    // Repeats the focus request of Prepara, which was made while the dialog was still hidden.
    if (fBotoInicial)
        fBotoInicial->setFocus(Qt::ActiveWindowFocusReason);
}

int MostraMissatge(const QString& parTexte, int parTipus, int parBotons, int parAjuda, const QString& parTitol,
                   int parBotoDefecte)
{
    QWidget* principal = FinestraPrincipalVisible();
    TZ72DLGF dlg(principal);
    // Must precede the centring, which needs the final size.
    dlg.Prepara(parTexte, parTipus, parBotons, parAjuda, parTitol, parBotoDefecte);
    // Centred on the main window, or on the screen while there is none to be seen.
    QRect zona;
    if (principal)
        zona = principal->frameGeometry();
    else if (QScreen* pantalla = QGuiApplication::primaryScreen())
        zona = pantalla->availableGeometry();
    // Without a main window or a screen the position is left to Qt.
    if (zona.isValid())
        dlg.move(zona.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    QApplication::beep();
    // Blocks in a nested event loop until done() is called; the dialog is a local and goes away on
    // return.
    return dlg.exec();
}

// Id 0 stands for no text, so a title id of 0 leaves the caption empty.
int MostraMissatgeId(int parIdTexte, int parTipus, int parBotons, int parAjuda, int parIdTitol, int parBotoDefecte)
{
    const QString titol = LlegeixTextMissatge(parIdTitol);
    return MostraMissatge(LlegeixTextMissatge(parIdTexte), parTipus, parBotons, parAjuda, titol, parBotoDefecte);
}

int MostraMissatgeTitolId(const QString& parTexte, int parTipus, int parBotons, int parAjuda, int parIdTitol,
                          int parBotoDefecte)
{
    return MostraMissatge(parTexte, parTipus, parBotons, parAjuda, LlegeixTextMissatge(parIdTitol), parBotoDefecte);
}

int MostraMissatgeTexteId(int parIdTexte, int parTipus, int parBotons, int parAjuda, const QString& parTitol,
                          int parBotoDefecte)
{
    return MostraMissatge(LlegeixTextMissatge(parIdTexte), parTipus, parBotons, parAjuda, parTitol, parBotoDefecte);
}

// Works on a plain string first, collecting runs while it strips the markers, then sets the text
// and applies the runs. Whatever formatting the control's text had before is not carried over by
// the string.
void FormataTexteMissatge(QTextEdit* parControl, int parAmplada)
{
    QString s = parControl->toPlainText();
    // All kinds of break are first brought to CR LF; removing the LFs afterwards leaves a single
    // CR for each.
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    s.replace(QLatin1String("\\xd"), QLatin1String("\r\n"));
    s.replace(QLatin1String("\r\r\n"), QLatin1String("\r\n\r\n"));
    s.remove(QLatin1Char('\n'));
    // From here a line break is one character, as in the control.

    const QLatin1String obreNegreta("{b}"), obreSubratllat("{s}"), tanca("{n}");
    QList<Tram> trams;
    qsizetype des = 0;
    while (true) {
        const qsizetype b = s.indexOf(obreNegreta, des);
        const qsizetype u = s.indexOf(obreSubratllat, des);
        if (b < 0 && u < 0)
            break;
        // Takes whichever opening comes first. An opening of the other kind inside the run is
        // skipped by the next search and stays as text.
        const bool negreta = u < 0 || (b >= 0 && b < u);
        const qsizetype p = negreta ? b : u;
        // An opening with no closing after it stays as text, like the rest of the message.
        const qsizetype q = s.indexOf(tanca, p + 3);
        if (q < 0)
            break;
        // The closing marker goes first so that p is still valid for the opening one. In
        // "x{b}yes{n}z", p is 1 and q is 7, which leaves "xyesz" with a run at 1 of length 7 - 1 -
        // 3 = 3.
        s.remove(q, 3);
        s.remove(p, 3);
        const qsizetype longitud = q - p - 3;
        trams.append({negreta, int(p), int(longitud)});
        // Going on behind the run means later removals never shift the runs already stored.
        des = p + longitud;
    }

    parControl->resize(parAmplada, parControl->height());
    // A line feed starts a new block, and a block boundary takes one document position, so the
    // stored offsets still fit.
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    parControl->setPlainText(s);
    QTextCursor cursor(parControl->document());
    for (const Tram& t : trams) {
        cursor.setPosition(t.inici);
        cursor.setPosition(t.inici + t.longitud, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        if (t.negreta)
            format.setFontWeight(QFont::Bold);
        else
            format.setFontUnderline(true);
        // Merging changes only weight or underline and keeps the font of the text.
        cursor.mergeCharFormat(format);
    }
    // Back to the start with nothing selected.
    QTextCursor inici(parControl->document());
    parControl->setTextCursor(inici);
}

// Call it once the global state exists, because the confirmation hook is set only then; the three
// handlers are set in either case.
void InstallaMissatgesFramework()
{
    SetQuestionHandler([](const QuestionRequest& r) {
        int tipus = mtWarning;
        switch (r.type) {
        case MessageType::Information: tipus = mtInformation; break;
        case MessageType::Error: tipus = mtError; break;
        case MessageType::Confirmation: tipus = mtConfirmation; break;
        case MessageType::Warning: tipus = mtWarning; break;
        }
        // Any other default becomes OK, which a Yes/No box does not show, so Prepara's fallback in
        // tab order puts the focus on No.
        const int defecte = r.defaultButton == mrYes ? bdSi : r.defaultButton == mrNo ? bdNo : bdAceptar;
        // Closing the box gives mrCancel, which counts as No here.
        return MostraMissatge(r.text, tipus, mbYes | mbNo, 0, r.caption, defecte) == mrYes ? int(mrYes) : int(mrNo);
    });
    SetInformationHandler([](const QString& text, const QString& caption) {
        MostraMissatge(text, mtInformation, mbOK, 0, caption, bdAceptar);
    });
    SetWarningHandler([](const QString& text, const QString& caption) {
        MostraMissatge(text, mtWarning, mbOK, 0, caption, bdAceptar);
    });
    // The lower layers' confirmation by text id, with its own button set.
    if (ExisteixGLOB()) {
        // The default arrives as a result code and is translated; the caption is read at each
        // call, so it follows the current program name.
        GLOB().OnMostraMissatge = [](int parIdText, int parBotons, int parBotoDefecte) {
            return MostraMissatgeTexteId(parIdText, mtConfirmation, parBotons, 0, GLOB().Programa(),
                                         CodiBotoDefecte(parBotoDefecte));
        };
    }
}
