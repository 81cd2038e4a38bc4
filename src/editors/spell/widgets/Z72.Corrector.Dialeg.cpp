/*
 * Walks a QTextDocument from error to error and shows each one in its line with the suggestions
 * for it. Seguent searches from fPosicio and hands what it finds to Mostra, which sets fInici,
 * fParaula and fRepetida for the buttons to act on. An action then changes the text, the
 * dictionary or fPosicio and calls Seguent again; when nothing is left most actions end through
 * Acaba, while Desfes keeps the dialog open. Text changes go through Substitueix, which records
 * the steps that fDesfer keeps for undoing. Comenca has to be called after construction, as the
 * constructor does not search.
 */
#include "Z72.Corrector.Dialeg.h"

#include "Z72.Corrector.Servei.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

// Builds the HTML of the line with the word in red. Only the end of the line is trimmed, so
// parPosicio, counted from its start, still fits afterwards.
QString TZ72FinestraCorrectorOrtografic::LiniaMarcada(const QString& parLinia, int parPosicio, const QString& parParaula)
{
    QString linia = parLinia;
    while (!linia.isEmpty() && linia.back().isSpace())
        linia.chop(1);
    // Where the word stands: at its place, one character earlier, or where it occurs only once;
    // otherwise, and in a line longer than 200 characters, the word alone.
    int pos = -1;
    // For "gat" in "el gat", position 3 matches here and position 4 matches one character earlier.
    // A position past the trimmed end gives a shorter or empty piece, which simply does not match.
    if (linia.mid(parPosicio, parParaula.size()) == parParaula)
        pos = parPosicio;
    else if (parPosicio > 0 && linia.mid(parPosicio - 1, parParaula.size()) == parParaula)
        pos = parPosicio - 1;
    else if (linia.count(parParaula) == 1)
        pos = int(linia.indexOf(parParaula));
    if (pos < 0 || linia.size() > 200) {
        linia = parParaula;
        pos = 0;
    }
    QString abans = linia.left(pos), despres = linia.mid(pos + parParaula.size());
    // These control characters are removed after the split, because removing them earlier would
    // shift pos.
    for (QString* t : {&abans, &despres})
        t->remove(QChar(2)).remove(QChar(3));
    // One arg call fills the three places together, so a "%1" in the document's own text is not
    // replaced in turn. The pre style keeps runs of blanks visible.
    return QStringLiteral("<span style=\"white-space:pre\">%1<span style=\"color:#ff0000;font-weight:bold\">%2</span>%3</span>")
        .arg(abans.toHtmlEscaped(), parParaula.toHtmlEscaped(), despres.toHtmlEscaped());
}

TZ72FinestraCorrectorOrtografic::TZ72FinestraCorrectorOrtografic(TZ72CorrectorOrtografic& parServei, QTextDocument* parDocument,
                                                                 QWidget* parent)
    : QDialog(parent), fServei(parServei), fMotor(*parServei.Motor()), fDoc(parDocument)
{
    setObjectName(QStringLiteral("TZ72FinestraCorrectorOrtografic"));
    // A text with "%s" is turned into the "%1" form that arg fills.
    setWindowTitle(TextCorrector(3520, "Corrector ortográfico: %1").replace(QLatin1String("%s"), QLatin1String("%1")).arg(parServei.NomIdiomaActiu()));
    auto* capa = new QGridLayout(this);
    NotFoundText = new QLabel(TextCorrector(3522, "No está en el diccionario:"), this);
    NotFoundText->setObjectName(QStringLiteral("NotFoundText"));
    NotFoundRichEdit = new QTextEdit(this);
    NotFoundRichEdit->setObjectName(QStringLiteral("NotFoundRichEdit"));
    NotFoundRichEdit->setReadOnly(true);
    NotFoundRichEdit->setLineWrapMode(QTextEdit::NoWrap);
    NotFoundRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NotFoundRichEdit->setFixedHeight(QFontMetrics(NotFoundRichEdit->font()).height() + 12);
    SuggestionsText = new QLabel(TextCorrector(3535, "Sugerencias:"), this);
    SuggestionsText->setObjectName(QStringLiteral("SuggestionsText"));
    SuggestionsListBox = new QListWidget(this);
    SuggestionsListBox->setObjectName(QStringLiteral("SuggestionsListBox"));
    capa->addWidget(NotFoundText, 0, 0);
    capa->addWidget(NotFoundRichEdit, 1, 0);
    capa->addWidget(SuggestionsText, 2, 0);
    capa->addWidget(SuggestionsListBox, 3, 0, 4, 1);
    auto* botons = new QVBoxLayout;
    capa->addLayout(botons, 0, 1, 7, 1);
    const auto boto = [&](const char* nom, int id, const char* text) {
        auto* b = new QPushButton(TextCorrector(id, text), this);
        b->setObjectName(QString::fromLatin1(nom));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        botons->addWidget(b);
        return b;
    };
    IgnoreButton = boto("IgnoreButton", 3527, "&Ignorar");
    IgnoreAllButton = boto("IgnoreAllButton", 3528, "Ignorar &todas");
    AddButton = boto("AddButton", 3529, "&Añadir");
    ChangeButton = boto("ChangeButton", 3530, "&Cambiar");
    ChangeAllButton = boto("ChangeAllButton", 3531, "Cambiar t&odas");
    AutoCorrectButton = boto("AutoCorrectButton", 3532, "Auto&corrección");
    botons->addStretch();
    BotoUndo = boto("BotoUndo", 3533, "&Deshacer");
    BotoOpcions = boto("BotoOpcions", 3534, "O&pciones");
    BotoINT = boto("BotoINT", 0, "Aceptar");
    BotoINT->setText(TextCorrector(0, "Aceptar"));
    BotoESC = boto("BotoESC", 0, "Salir");
    BotoESC->setText(TextCorrector(0, "Salir"));
    connect(IgnoreButton, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtografic::Ignora);
    connect(IgnoreAllButton, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtografic::IgnoraTotes);
    connect(AddButton, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtografic::Afegeix);
    connect(ChangeButton, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtografic::Canvia);
    connect(ChangeAllButton, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtografic::CanviaTotes);
    connect(AutoCorrectButton, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtografic::AutoCorregeix);
    connect(BotoUndo, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtografic::Desfes);
    connect(BotoOpcions, &QPushButton::clicked, this, &TZ72FinestraCorrectorOrtografic::Opcions);
    connect(BotoINT, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotoESC, &QPushButton::clicked, this, &QDialog::reject);
    connect(SuggestionsListBox, &QListWidget::itemDoubleClicked, this, [this] {
        if (ChangeButton->isEnabled())
            Canvia();
    });
    // The size comes from the service, where done() leaves it for the next dialog.
    resize(fServei.WidthFinestraCorrector, fServei.HeightFinestraCorrector);
}

// Returns false when the document has no errors; no message is shown then, so the caller has to
// deal with that result.
bool TZ72FinestraCorrectorOrtografic::Comenca()
{
    fPosicio = 0;
    return Seguent();
}

// On false the word is cleared but the buttons are not refreshed, so callers follow with Acaba or
// RefrescaBotons.
bool TZ72FinestraCorrectorOrtografic::Seguent()
{
    for (QTextBlock b = fDoc->findBlock(fPosicio); b.isValid(); b = b.next()) {
        const QString text = b.text();
        for (const tZ72ParaulaErronia& e : fMotor.Errors(text)) {
            // The first block is checked from its beginning, so errors before fPosicio turn up
            // again. With the block at 100 and fPosicio at 110, an error at offset 4 (104) is
            // skipped and one at offset 15 (115) is shown.
            if (b.position() + e.Inici < fPosicio)
                continue;
            Mostra(b.position(), text, e);
            return true;
        }
    }
    fParaula.clear();
    return false;
}

// Turns the offset within the block into a document position, which is what Substitueix and the
// searches work with.
void TZ72FinestraCorrectorOrtografic::Mostra(int parIniciBloc, const QString& parTextBloc, const tZ72ParaulaErronia& e)
{
    fInici = parIniciBloc + e.Inici;
    fParaula = e.Paraula;
    fRepetida = e.Repetida;
    NotFoundText->setText(fRepetida ? TextCorrector(3521, "Palabra repetida:") : TextCorrector(3522, "No está en el diccionario:"));
    NotFoundRichEdit->setHtml(LiniaMarcada(parTextBloc, e.Inici, e.Paraula));
    SuggestionsListBox->clear();
    if (fRepetida) {
        SuggestionsListBox->addItem(e.Paraula);
    } else {
        const QStringList s = fMotor.Suggeriments(e.Paraula);
        if (s.isEmpty())
            SuggestionsListBox->addItem(TextCorrector(3523, "(sin sugerencias)"));
        else
            SuggestionsListBox->addItems(s);
        // The enabled state of the list tells whether it holds real suggestions: Suggeriment and
        // RefrescaBotons read it, so the "(sin sugerencias)" row is never used as a replacement.
        SuggestionsListBox->setEnabled(!s.isEmpty());
    }
    // The previous word may have left the list disabled, and the branch for repeated words does
    // not set it.
    if (fRepetida)
        SuggestionsListBox->setEnabled(true);
    if (SuggestionsListBox->isEnabled())
        SuggestionsListBox->setCurrentRow(0);
    RefrescaBotons();
}

void TZ72FinestraCorrectorOrtografic::RefrescaBotons()
{
    // An empty fParaula means no error is shown; only Deshacer can then stay enabled among these
    // buttons. A word without suggestions can still be ignored or added, but not changed.
    const bool hiHa = !fParaula.isEmpty();
    const bool llista = hiHa && SuggestionsListBox->isEnabled() && SuggestionsListBox->count() > 0;
    NotFoundRichEdit->setEnabled(hiHa && !fRepetida);
    IgnoreButton->setEnabled(hiHa);
    IgnoreAllButton->setEnabled(hiHa && !fRepetida);
    AddButton->setEnabled(hiHa && !fRepetida);
    ChangeButton->setEnabled(hiHa && (llista || fRepetida));
    ChangeAllButton->setEnabled(hiHa && llista && !fRepetida);
    AutoCorrectButton->setEnabled(hiHa && llista && !fRepetida);
    BotoUndo->setEnabled(!fDesfer.isEmpty());
    BotoOpcions->setEnabled(hiHa);
}

void TZ72FinestraCorrectorOrtografic::Acaba()
{
    // The word is cleared before the message, so the buttons that need one are already disabled
    // while it shows.
    fParaula.clear();
    RefrescaBotons();
    MostraMissatge(TextCorrector(3512, "La revisión ortográfica ha terminado."), mtInformation, mbOK, 0,
                   TextCorrector(3500, "Corrector ortográfico"), bdAceptar);
    // Ends as accepted, so done() leaves the dictionary's Modificat mark as it is.
    accept();
}

// Empty when the list is disabled or has no current row; the callers take that as nothing to
// change.
QString TZ72FinestraCorrectorOrtografic::Suggeriment() const
{
    const QListWidgetItem* i = SuggestionsListBox->currentItem();
    return SuggestionsListBox->isEnabled() && i ? i->text() : QString();
}

// Replaces a stretch of text and appends a step with its position, old text and new text. A length
// of 0 inserts, which is how Desfes restores a deleted repetition.
void TZ72FinestraCorrectorOrtografic::Substitueix(int parPosicio, int parLongitud, const QString& parText, QList<Pas>& parPassos)
{
    QTextCursor c(fDoc);
    c.setPosition(parPosicio);
    c.setPosition(parPosicio + parLongitud, QTextCursor::KeepAnchor);
    const QString abans = c.selectedText();
    // The new text takes the format of the word's first character.
    c.setPosition(parPosicio + (parLongitud > 0 ? 1 : 0));
    // charFormat describes the character before the cursor, hence the position one past the start.
    const QTextCharFormat f = c.charFormat();
    // Reading the format dropped the selection, so it is made again; insertText then replaces it.
    c.setPosition(parPosicio);
    c.setPosition(parPosicio + parLongitud, QTextCursor::KeepAnchor);
    c.insertText(parText, f);
    parPassos.append({parPosicio, abans, parText});
}

void TZ72FinestraCorrectorOrtografic::Ignora()
{
    fPosicio = fInici + int(fParaula.size());
    if (!Seguent())
        Acaba();
}

void TZ72FinestraCorrectorOrtografic::IgnoraTotes()
{
    // fPosicio stays where it is, so moving on relies on Errors no longer reporting a word in
    // Ignorades.
    fMotor.Ignorades << fParaula;
    if (!Seguent())
        Acaba();
}

void TZ72FinestraCorrectorOrtografic::Afegeix()
{
    // Only an addition that succeeds gets an undo step. Its Afegida mark tells Desfes to take the
    // word out of the dictionary and leave the text alone.
    if (fMotor.Personal.Afegeix(fParaula))
        fDesfer.append({Pas{fInici, fParaula, fParaula, true}});
    if (!Seguent())
        Acaba();
}

void TZ72FinestraCorrectorOrtografic::Canvia()
{
    QList<Pas> passos;
    if (fRepetida) {
        // The repetition goes with the blanks before it.
        int inici = fInici;
        // In "el gat gat dorm" the second "gat" starts at 7 and inici moves back to 6, so 4
        // characters go and "el gat dorm" remains. The search resumes at 6, so a third "gat" would
        // still be found. Stopping at the paragraph separator keeps two paragraphs from being
        // joined.
        while (inici > 0 && fDoc->characterAt(inici - 1).isSpace() && fDoc->characterAt(inici - 1) != QChar::ParagraphSeparator)
            --inici;
        Substitueix(inici, fInici - inici + int(fParaula.size()), QString(), passos);
        fPosicio = inici;
    } else {
        const QString s = Suggeriment();
        if (s.isEmpty())
            return;
        Substitueix(fInici, int(fParaula.size()), s, passos);
        // The search goes on after the new text, which is not checked itself.
        fPosicio = fInici + int(s.size());
    }
    fDesfer.append(passos);
    if (!Seguent())
        Acaba();
}

void TZ72FinestraCorrectorOrtografic::CanviaTotes()
{
    const QString s = Suggeriment();
    if (s.isEmpty() || fRepetida)
        return;
    // Every occurrence of the word, as a whole word, from the one shown on.
    QList<Pas> passos;
    const QString paraula = fParaula;
    for (QTextBlock b = fDoc->findBlock(fInici); b.isValid(); b = b.next()) {
        const QString text = b.text();
        const QList<tZ72ParaulaText> paraules = ParaulesText(text);
        // Backwards, because the offsets come from the text before any change. Replacing "ab" by
        // "abc" at 0 and 6 starts with 6, so 0 still holds; going forwards, the second word would
        // have moved to 7. Later blocks need no such care, as b.position() is read after the
        // earlier changes.
        for (auto it = paraules.crbegin(); it != paraules.crend(); ++it) {
            const int pos = b.position() + it->Inici;
            if (pos >= fInici && text.mid(it->Inici, it->Longitud) == paraula)
                Substitueix(pos, it->Longitud, s, passos);
        }
    }
    // All the replacements form one entry, so a single Deshacer reverts them together.
    fDesfer.append(passos);
    fPosicio = fInici + int(s.size());
    if (!Seguent())
        Acaba();
}

void TZ72FinestraCorrectorOrtografic::AutoCorregeix()
{
    const QString s = Suggeriment();
    if (s.isEmpty() || fRepetida)
        return;
    // Stored before Canvia, which moves on and sets fParaula to the next word.
    fMotor.Personal.AfegeixCorreccio(fParaula, s);
    Canvia();
}

void TZ72FinestraCorrectorOrtografic::Desfes()
{
    if (fDesfer.isEmpty())
        return;
    const QList<Pas> passos = fDesfer.takeLast();
    int inici = passos.isEmpty() ? fInici : passos.first().Posicio;
    // Steps are reverted last first, since each position fits the text as it was when that step
    // was made.
    for (auto it = passos.crbegin(); it != passos.crend(); ++it) {
        if (it->Afegida) {
            fMotor.Personal.TreuAfegida(it->Abans);
        } else {
            QList<Pas> nous;
            // The step recorded by this call is dropped, so an undo cannot itself be undone.
            Substitueix(it->Posicio, int(it->Despres.size()), it->Abans, nous);
        }
        // The lowest position wins: CanviaTotes records the last word of a block first, so the
        // first step need not be the earliest place.
        inici = qMin(inici, it->Posicio);
    }
    fPosicio = inici;
    // No Acaba here: with no error left the dialog stays open, with its buttons brought up to
    // date.
    if (!Seguent())
        RefrescaBotons();
}

void TZ72FinestraCorrectorOrtografic::Opcions()
{
    // The options may change the language, the ignore rules and the personal dictionary: the
    // check starts again at the word shown.
    fServei.MostraOpcions(this);
    // If the dialog was closed while the options were open, the check does not go on.
    if (!isVisible())
        return;
    setWindowTitle(TextCorrector(3520, "Corrector ortográfico: %1").replace(QLatin1String("%s"), QLatin1String("%1")).arg(fServei.NomIdiomaActiu()));
    fPosicio = fInici;
    if (!Seguent())
        Acaba();
}

void TZ72FinestraCorrectorOrtografic::keyPressEvent(QKeyEvent* event)
{
    // Enter in the suggestions changes the word.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SuggestionsListBox->hasFocus()) {
        if (ChangeButton->isEnabled())
            Canvia();
        // Accepted even when Cambiar is disabled, so Enter in the list does not reach QDialog.
        event->accept();
        return;
    }
    // The letter after "&" of an enabled button presses it, no Alt needed.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !event->text().isEmpty()) {
        const QChar lletra = event->text().at(0).toUpper();
        for (QPushButton* b :
             {IgnoreButton, IgnoreAllButton, AddButton, ChangeButton, ChangeAllButton, AutoCorrectButton, BotoUndo, BotoOpcions}) {
            const int amp = int(b->text().indexOf(QLatin1Char('&')));
            // The first enabled button in this order takes a shared letter: with the texts
            // "&Cambiar" and "Auto&corrección", C presses ChangeButton.
            if (b->isEnabled() && amp >= 0 && amp + 1 < b->text().size() && b->text().at(amp + 1).toUpper() == lletra) {
                b->click();
                event->accept();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

void TZ72FinestraCorrectorOrtografic::done(int r)
{
    // Leaving with Esc: words added during this check are used but not stored, unless the
    // dictionary changes again.
    if (r != QDialog::Accepted)
        fMotor.Personal.Modificat = false;
    // Both accept() and reject() pass through done(), so the size is kept either way.
    fServei.WidthFinestraCorrector = width();
    fServei.HeightFinestraCorrector = height();
    QDialog::done(r);
}
