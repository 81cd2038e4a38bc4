// Builds the controls of a question dialog on its panel and lays them out in rows.
#include "Z72.FinestresDef.h"

#include "Z72.Controls.Combo.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.FinestresDef.Formules.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QTextEdit>
#include <vector>

namespace {

// Turns a list of question records into controls on a panel and stacks them in rows.
// ConstrueixControlsPreguntes does both jobs in one loop: with parCrear it makes the controls, and
// without it finds them again by name and moves them, so that hidden questions give up their
// space. A running Y carries the layout from one question to the next, adjusted for shared rows,
// frames and radio group options. Labels are named "_" plus the question's position, so the list
// must keep its order between the two passes. The height a kind adds is written once in each pass
// and must agree.
constexpr int AltFila = 28;
// A TColor keeps red in its lowest byte and green in the next: 128 + 64 * 256 = 16512.
constexpr TColor ColorMarcDefecte = 16512;  // red 128, green 64, blue 0

// Clears the definition's build flag however the pass ends.
struct SemaforConstruccio {
    tZ72DialegDEF& def;
    explicit SemaforConstruccio(tZ72DialegDEF& d) : def(d) { def.fSemaforConstruintFormulari = true; }
    ~SemaforConstruccio() { def.fSemaforConstruintFormulari = false; }
};

// Captions pack a label and its options with "$": "Orden$Codigo$Nombre" gives "Orden", and a
// caption without "$" is returned whole.
QString PrimerCamp(const QString& text)
{
    return text.section(QLatin1Char('$'), 0, 0);
}

QStringList CampsPosteriors(const QString& text)
{
    // Splitting gives at least one part even for an empty text, so removing the first is valid.
    // "Orden$Codigo$Nombre" leaves two options, "Orden" an empty list.
    QStringList camps = text.split(QLatin1Char('$'));
    camps.removeFirst();
    return camps;
}

bool EsVisible(const QWidget* w)
{
    // isHidden tells whether the control itself was hidden. isVisible would be false for every
    // control while the panel's window is not on screen yet, and the rows would collapse.
    return w && !w->isHidden();
}

// The name of the control of a question: its own name, or "_" and its position for the kinds
// that may have none.
QString NomControl(const tZ72DialegDefObjecteFormulari& q, int index)
{
    // The re-layout calls this again to find the control, so the result must depend only on the
    // record and its position. A kind in the default case without a name cannot be found again,
    // since BuscaFillPanell refuses empty names.
    const QString posicio = QStringLiteral("_%1").arg(index);
    switch (q.Tipus) {
    case tZ72DialegDefTipusObjecteTitol:
    case tZ72DialegDefTipusObjecteLabel:
    case tZ72DialegDefTipusObjecteMarc:
        return q.Name.trimmed().isEmpty() ? posicio : q.Name;
    case tZ72DialegDefTipusObjecteRichEdit:
        return q.Name.trimmed().isEmpty() ? posicio : q.Name;
    case tZ72DialegDefTipusObjecteRectangleAmbInfo:
        return posicio;
    default:
        return q.Name;
    }
}

bool TeRadioGroupDuesColumnes(const tZ72LisrDefArrayObjecteFormulari& preguntes)
{
    for (const auto& q : preguntes) {
        if (q.Tipus != tZ72DialegDefTipusObjecteRadioGroup)
            continue;
        // A group without a column count gets one column per option when it is built, so two
        // options also mean two columns.
        const int opcions = int(CampsPosteriors(q.DonaCaption()).size());
        if (q.NumeroColumnes == 2 || (q.NumeroColumnes < 1 && opcions == 2))
            return true;
    }
    return false;
}

// The field-prompt type of a tax-returns company prompt refined by its form code.
tZ72PregTipus RefinaTipusPreg(tZ72PregTipus tipus, const QString& codi)
{
    if (tipus != tZ72PregDQEmpresa)
        return tipus;
    // The order of the codes is the order of the prompt types that start at tZ72PregDQEmpresa111:
    // sixteen plain ones, then sixteen for "P", then sixteen for "T". So "115" adds 1, "115P" adds
    // 16 + 1 = 17 and "115T" adds 32 + 1 = 33. An unknown code keeps the general type.
    static const char* const codis[] = {"111", "115", "123", "130", "131", "202", "303", "180",
                                        "184", "190", "193", "200", "340", "347", "349", "390"};
    constexpr int n = int(sizeof(codis) / sizeof(codis[0]));
    for (int i = 0; i < n; ++i) {
        const QString c = QLatin1String(codis[i]);
        if (codi == c)
            return tZ72PregTipus(tZ72PregDQEmpresa111 + i);
        if (codi == c + QLatin1Char('P'))
            return tZ72PregTipus(tZ72PregDQEmpresa111 + n + i);
        if (codi == c + QLatin1Char('T'))
            return tZ72PregTipus(tZ72PregDQEmpresa111 + 2 * n + i);
    }
    return tipus;
}

// Fills a combo's entries and answer values from the caption and the value list.
void OmpleCombo(tZ72ComboBox* combo, const tZ72DialegDefObjecteFormulari& q)
{
    QStringList items = CampsPosteriors(q.DonaCaption());
    QStringList valors;
    if (!q.ValorsResultatRadiooCombo.isEmpty()) {
        // Each value is either "value#text", which adds an entry of its own, or a bare value that
        // belongs to an option of the caption. "A#Alfa$B#Beta" shows Alfa and Beta and answers A
        // and B.
        for (const QString& camp : q.ValorsResultatRadiooCombo.split(QLatin1Char('$'))) {
            const int coixinet = int(camp.indexOf(QLatin1Char('#')));
            if (coixinet >= 0) {
                items.append(camp.mid(coixinet + 1));
                valors.append(camp.left(coixinet));
            } else {
                valors.append(camp);
            }
            // A value with no option left shows itself as its text: caption "Tipo$Uno" with values
            // "1$2" gives the entries "Uno" and "2".
            while (items.size() < valors.size())
                items.append(valors.at(items.size()));
        }
    }
    combo->SetItems(items);
    combo->SetItemsFitxer(valors);
    // An initial index past the end selects nothing, where setCurrentIndex would otherwise be
    // asked for an entry that does not exist.
    combo->setCurrentIndex(q.ItemIndexPredefinitRadiooCombo < combo->count() ? q.ItemIndexPredefinitRadiooCombo : -1);
}

void SeleccionaEntradaDiscs(TZ72ComboDiscs* combo, int index)
{
    // An index out of range, negative ones included, falls on the last entry: with five entries
    // both 7 and -1 select entry 4. An empty list is left alone.
    if (combo->count() == 0)
        return;
    combo->setCurrentIndex(index >= combo->count() || index < 0 ? combo->count() - 1 : index);
}

tZ72Label* CreaEtiqueta(QWidget* panel, int index, int x, int y, const QString& caption, QWidget* focus)
{
    auto* l = new tZ72Label(panel);
    // This name is how the re-layout finds the label that belongs to a question, apart from the
    // control itself.
    l->setObjectName(QStringLiteral("_%1").arg(index));
    l->SetCaption(caption);
    l->move(x, y);
    if (focus)
        l->setBuddy(focus);
    l->show();
    return l;
}

int LiniesTexte(const QString& text)
{
    QString t = text;
    // "\r\n" is reduced first, or it would count as two breaks: "a\r\nb\nc" gives 3 lines.
    t.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return qMax(1, int(t.split(QLatin1Char('\r')).size()));
}

// Cuts an edit that would end past the usable width of the panel.
void RetallaEdit(QWidget* edit)
{
    // An edit at 400 that is 120 wide would end at 520 and is cut to 89. One that starts beyond
    // 489 gets width 0, never a negative one.
    if (edit->x() + edit->width() > 489)
        edit->resize(qMax(0, 489 - edit->x()), edit->height());
}

}  // namespace

// Both the masking of the edit and the decision not to save an answer hang on this test, so
// renaming a question can change how its text is shown and stored.
bool EsPreguntaContrasenya(const QString& parNom)
{
    return parNom.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           parNom.contains(QLatin1String("contrasen"), Qt::CaseInsensitive);
}

void ConstrueixControlsPreguntes(tZ72DialegDEF& parDef, QWidget* parPanelPare, bool parCrear,
                                 const tZ72Opcions& parOpcionsConstants)
{
    // The flag stays up for the whole pass and comes down on every way out, an exception included.
    SemaforConstruccio semafor(parDef);
    const tZ72LisrDefArrayObjecteFormulari& preguntes = parDef.CarregaDefinicioPreguntes(parOpcionsConstants);
    parDef.PanelPare = parPanelPare;
    QWidget* panel = parPanelPare;

    const bool duesColumnes = TeRadioGroupDuesColumnes(preguntes);
    // The window is recognised by its class name, which avoids including its header; renaming that
    // class would silently change the radio group captions below.
    const bool finestraProces = panel->window() && panel->window()->inherits("TZ72TRARF");

    // Y is the top of the current row, L the x of the labels and C the x of the controls. yPendent
    // holds the row to return to after a question placed inside a radio group, with -1 for none.
    int Y = 10;
    int L = 10;
    int C = 126;
    int filesMarc = 0;
    TColor colorMarc = ColorMarcDefecte;
    int yPendent = -1;
    QWidget* ultimControl = nullptr;
    tZ72Marc* ultimMarc = nullptr;
    tZ72Preg* ultimPreg = nullptr;
    // Kept by question position, with null for a question that has no control; the row advance
    // walks back through it.
    std::vector<QWidget*> controls(size_t(preguntes.size()), nullptr);
    // The right edge of the questions placed at their own column: the width the panel needs.
    int ampladaPreguntes = 0;

    for (int i = 0; i < preguntes.size(); ++i) {
        const tZ72DialegDefObjecteFormulari& q = preguntes.at(i);
        const QString caption = q.DonaCaption();

        // Columns.
        if (q.CoordenadaX != 0) {
            // A question with its own column shares the row of the one before, so the advance
            // already made is taken back: from 10 to 38, and back to 10. Without a visible last
            // control nothing is taken back. Questions inside a radio group get their row from the
            // group instead.
            if (q.PosicioDinsRadioGroup.isEmpty() && EsVisible(ultimControl))
                Y -= AltFila;
            C = q.CoordenadaX;
            // The options of a combo follow its label in the caption and must not count towards
            // the label's width.
            const QString textEtiqueta = q.Tipus == tZ72DialegDefTipusObjecteCombo ? PrimerCamp(caption) : caption;
            // The label ends before its question: six points a letter, or the text's own width
            // when the panel's font is wider.
            L = C - qMax(6 * int(textEtiqueta.size()), QFontMetrics(panel->font()).horizontalAdvance(textEtiqueta) + 6);
            // The prompt before it on the same row is shortened so that it ends 4 points before
            // this label instead of running under it.
            if (parCrear && ultimPreg && ultimPreg->y() == Y) {
                const int espai = L - ultimPreg->x() - 4;
                if (espai < ultimPreg->width())
                    ultimPreg->resize(qMax(0, espai), ultimPreg->height());
            }
        } else if (filesMarc > 0) {
            // Questions inside a frame move 20 to the right, label and control alike.
            L = 30;
            C = 146;
        } else {
            L = 10;
            C = 126;
        }

        // A row of a radio group's option.
        if (q.PosicioDinsRadioGroup.contains(QLatin1Char('$'))) {
            // "Grupo$2" means the second option of the control named Grupo. The group must come
            // earlier in the list, because it has to be on the panel by now.
            const QString nomGrup = q.PosicioDinsRadioGroup.section(QLatin1Char('$'), 0, 0);
            auto* grup = qobject_cast<tZ72RadioGroup*>(BuscaFillPanell(panel, nomGrup));
            if (grup) {
                yPendent = Y;
                bool ok = false;
                int n = q.PosicioDinsRadioGroup.section(QLatin1Char('$'), 1).trimmed().toInt(&ok);
                // A position that is no number counts as the first option, and 0 or less is raised
                // to it. For "Grupo$2" n becomes 1, so Y is the group's top + 17 + 26, plus 13
                // when the group shows a title.
                if (!ok)
                    n = 1;
                n = qMax(0, n - 1);
                Y = grup->y() + 17 + 26 * n + (grup->MostraTitol() && !grup->Caption().isEmpty() ? 13 : 0);
            }
        }

        if (q.JuntAmbObjecteAnterior && EsVisible(ultimControl))
            Y -= 5;

        // These kinds only carry a value. Leaving here also skips the end of the loop, so they use
        // no row and do not count as one of a frame's questions.
        if (q.Tipus == tZ72DialegDefTipusObjecteValorConstant || q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat)
            continue;

        // The width left to the right edge: 491 - 126 = 365 in the open, and 491 - 146 - 12 = 333
        // inside a frame.
        const int restaAmple = 491 - C - (filesMarc > 0 ? 12 : 0);
        const QString nom = NomControl(q, i);
        QWidget* control = nullptr;

        if (!parCrear) {
            // Re-layout: find the controls and move them.
            control = BuscaFillPanell(panel, nom);
            if (q.Tipus == tZ72DialegDefTipusObjecteRichEdit && control) {
                if (auto* te = qobject_cast<QTextEdit*>(control)) {
                    const int alt = LiniesTexte(te->property("TexteOriginal").toString()) * 17;
                    if (QWidget* marc = te->parentWidget(); marc && marc != panel)
                        marc->resize(marc->width(), alt);
                    Y += alt - 17;
                }
            } else if (control) {
                // A title or text without a name is itself called "_" and its position, so the
                // lookup may return the control again; the comparison keeps it from being treated
                // as its own label.
                const QString nomEtiqueta = QStringLiteral("_%1").arg(i);
                if (QWidget* etiqueta = BuscaFillPanell(panel, nomEtiqueta); etiqueta && etiqueta != control)
                    etiqueta->move(etiqueta->x(), Y);
                switch (q.Tipus) {
                case tZ72DialegDefTipusObjecteTitol:
                    // A hidden title adds no height, yet its colour still applies to the frames
                    // that follow.
                    if (EsVisible(control)) {
                        control->move(control->x(), Y);
                        Y += 20;
                    }
                    colorMarc = q.Color;
                    break;
                case tZ72DialegDefTipusObjecteEdit:
                case tZ72DialegDefTipusObjecteEditCondicions:
                case tZ72DialegDefTipusObjecteEditFormules:
                    control->move(control->x(), Y);
                    RetallaEdit(control);
                    break;
                case tZ72DialegDefTipusObjecteCombo:
                case tZ72DialegDefTipusObjecteRadioGroup:
                    control->move(control->x(), Y);
                    // A row allows for a control 16 high, and the excess is added here: 5 for a
                    // combo of 21. A hidden control adds nothing.
                    if (EsVisible(control))
                        Y += control->height() - 16;
                    break;
                case tZ72DialegDefTipusObjecteTreeCarpetes:
                    control->move(control->x(), Y + 2);
                    if (!q.ValorPredefinit.toString().isEmpty())
                        static_cast<tZ72TreeCarpetes*>(control)->FixaSubdirInicial(q.ValorPredefinit.toString());
                    Y += control->height() - 19;
                    break;
                case tZ72DialegDefTipusObjecteComboDiscs:
                    control->move(control->x(), Y);
                    if (auto* discs = qobject_cast<TZ72ComboDiscs*>(control))
                        SeleccionaEntradaDiscs(discs, q.ItemIndexPredefinitRadiooCombo);
                    break;
                case tZ72DialegDefTipusObjecteMarc:
                    control->move(control->x(), Y);
                    filesMarc = q.LiniesDinsMarc + 1;
                    ultimMarc = qobject_cast<tZ72Marc*>(control);
                    break;
                case tZ72DialegDefTipusObjecteRectangleAmbInfo:
                    control->move(control->x(), Y);
                    Y += 29;
                    break;
                default:
                    control->move(control->x(), Y);
                    break;
                }
            }
        } else {
            switch (q.Tipus) {
            case tZ72DialegDefTipusObjecteTitol: {
                auto* t = new tZ72Label(panel);
                t->setObjectName(nom);
                // Automatic sizing is off so that the label can span the panel and centre its text
                // across it.
                t->SetAutoSize(false);
                QFont f(QStringLiteral("Tahoma"));
                f.setPointSize(14);
                t->setFont(f);
                QPalette pal = t->palette();
                pal.setColor(QPalette::WindowText, QColorDeTColor(q.Color));
                t->setPalette(pal);
                t->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                t->SetCaption(caption);
                t->setGeometry(0, Y, panel->width(), 24);
                t->show();
                colorMarc = q.Color;
                control = t;
                // The extra height of the large type; with the ordinary advance a title takes 20 +
                // 28 = 48.
                Y += 20;
                break;
            }
            case tZ72DialegDefTipusObjecteLabel: {
                auto* t = new tZ72Label(panel);
                t->setObjectName(nom);
                // Only a text counts as a replacement for the caption; a default of another type,
                // or an empty one, leaves the caption in place.
                const bool teText = q.ValorPredefinit.metaType().id() == QMetaType::QString &&
                                    !q.ValorPredefinit.toString().isEmpty();
                t->SetCaption(teText ? DonaValorPredefinitExpandit(q.ValorPredefinit) : caption);
                t->move(L, Y);
                t->show();
                control = t;
                break;
            }
            case tZ72DialegDefTipusObjecteRichEdit: {
                auto* marc = new QFrame(panel);
                marc->setObjectName(QStringLiteral("_%1").arg(i));
                marc->setFrameShape(QFrame::NoFrame);
                // Disabling the frame disables the text inside it as well, so it takes neither
                // focus nor selection.
                marc->setEnabled(false);
                const int ample = panel->width() - 2 * L - 2;
                auto* te = new QTextEdit(marc);
                te->setObjectName(q.Name.trimmed().isEmpty() ? QString() : q.Name);
                te->setFrameShape(QFrame::NoFrame);
                te->setReadOnly(true);
                te->setTabChangesFocus(false);
                te->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                te->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                QPalette pal = te->palette();
                pal.setColor(QPalette::Base, pal.color(QPalette::Button));
                te->setPalette(pal);
                const bool teText = q.ValorPredefinit.metaType().id() == QMetaType::QString &&
                                    !q.ValorPredefinit.toString().isEmpty();
                const QString texte = teText ? DonaValorPredefinitExpandit(q.ValorPredefinit) : caption;
                te->setProperty("TexteOriginal", texte);
                te->setPlainText(texte);
                FormataTexteMissatge(te, ample);
                // Each line of the source text is reckoned at 17: three lines make 51, of which 34
                // are added to Y and the rest is covered by the row advance.
                const int alt = LiniesTexte(texte) * 17;
                marc->setGeometry(L, Y, ample, alt);
                te->setGeometry(0, 0, ample, alt);
                marc->show();
                // Visibility of the question is the visibility of its rich text.
                if (q.Name.trimmed().isEmpty())
                    te->setObjectName(QStringLiteral("_%1").arg(i) + QStringLiteral("_t"));
                control = q.Name.trimmed().isEmpty() ? static_cast<QWidget*>(marc) : te;
                Y += alt - 17;
                break;
            }
            case tZ72DialegDefTipusObjecteEdit:
            case tZ72DialegDefTipusObjecteEditCondicions:
            case tZ72DialegDefTipusObjecteEditFormules: {
                tZ72Edit* e = nullptr;
                if (q.Tipus == tZ72DialegDefTipusObjecteEditCondicions) {
                    auto* ec = new tZ72EditCondicions(panel);
                    // The record separates table names with "$" and the edit takes them with
                    // commas: "clientes$articulos" becomes "clientes,articulos".
                    ec->Taules = QString(q.TaulesCondicions).replace(QLatin1Char('$'), QLatin1Char(','));
                    e = ec;
                } else if (q.Tipus == tZ72DialegDefTipusObjecteEditFormules) {
                    auto* ef = new tZ72EditFormules(panel);
                    ef->Taules = QString(q.TaulesFormules).replace(QLatin1Char('$'), QLatin1Char(','));
                    ef->Variables = q.VariablesFormules;
                    e = ef;
                } else {
                    e = new tZ72Edit(panel);
                    if (EsPreguntaContrasenya(q.Name)) {
                        e->setEchoMode(QLineEdit::Password);
                        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
                    }
                }
                e->setObjectName(nom);
                // With a two-column radio group on the panel, an edit far to the right lines its
                // label up at 310, provided the question before it has no column of its own.
                const int xEtiqueta =
                    (C > 390 && duesColumnes && i > 0 && preguntes.at(i - 1).CoordenadaX == 0) ? 310 : L;
                tZ72Label* etiqueta = CreaEtiqueta(panel, i, xEtiqueta, Y, caption, e);
                // The label must have its final width before the edit's position is worked out
                // from it.
                etiqueta->adjustSize();
                // A caption longer than the labels' column pushes its edit right, as a check box's does.
                const int xEdit = qMax(C, etiqueta->x() + etiqueta->width() + 5);
                e->Majuscules = q.Majuscules;
                e->Formatat = false;
                // Condition and formula edits hold free text, so the record's own type applies to
                // the plain edit alone.
                e->SetTipus(q.Tipus == tZ72DialegDefTipusObjecteEdit ? q.TipusEdit : tCaracter);
                e->Minim = q.Minim;
                e->Maxim = q.Maxim;
                if (e->Tipus() == tData && q.AdmetBuit)
                    e->Opcions |= toe_AcceptaDataEnBlanc;
                e->SetTipusBoto(q.TipusBoto);
                // One standard line high, as the prompts and combos beside it (a row is AltFila).
                e->setGeometry(xEdit, Y, e->width(), 21);
                // The width is computed while the limit is still Longitud, and only then is the
                // limit raised. With 20 and 60 the edit is 20 characters wide but accepts 60;
                // swapping the steps would size it for 60.
                if (q.Longitud > 0) {
                    e->SetMaxLength(q.Longitud);
                    e->RecalculaWidthSegonsMaxLen();
                    if (q.LongitudMaxima > 0)
                        e->SetMaxLength(q.LongitudMaxima);
                } else if (q.Maxim.isValid() && !EsVariantNull(q.Maxim) && !q.Maxim.toString().isEmpty()) {
                    // Without a length, the digits of the largest value set it: a maximum of 9999
                    // gives 4 characters.
                    e->SetMaxLength(int(QString::number(qAbs(q.Maxim.toLongLong())).size()));
                    e->RecalculaWidthSegonsMaxLen();
                } else if (e->Tipus() != tData) {
                    e->resize(restaAmple - (xEdit - C), e->height());
                }
                // Comes after the record's button, so a date has the calendar whatever the record
                // asked for.
                if (e->Tipus() == tData)
                    e->SetTipusBoto(TbDesplegaCalendari);
                e->LongitudDecimals = q.LongitudDecimals;
                e->SetTextSenseFormat(DonaValorPredefinitExpandit(q.ValorPredefinit));
                RetallaEdit(e);
                e->show();
                control = e;
                break;
            }
            case tZ72DialegDefTipusObjecteDescripcio: {
                auto* d = new tZ72Descripcio(panel);
                d->setObjectName(nom);
                d->move(C, Y);
                // Eight points a character when a length is given: 30 gives 240. Otherwise it
                // fills the row.
                d->resize(q.Longitud > 0 ? q.Longitud * 8 : restaAmple, d->height());
                d->SetCaption(q.ValorPredefinit.toString());
                d->show();
                control = d;
                break;
            }
            case tZ72DialegDefTipusObjectePreg: {
                auto* p = new tZ72Preg(panel);
                p->setObjectName(nom);
                CreaEtiqueta(panel, i, (C > 390 && duesColumnes) ? 310 : L, Y, caption, p->Editor());
                p->SetTipus(RefinaTipusPreg(q.TipusPreg, q.PregDeclaracioWIMBLUX));
                p->move(C, Y);
                // A prompt at a column of its own takes the room up to the panel's edge (its width
                // less twice the shift left nothing of a prompt far to the right); one shifted
                // inside a frame keeps its width less the shift.
                if (C > 126)
                    p->RecolocaComponents(qMax(0, q.CoordenadaX != 0 ? restaAmple : p->width() - 2 * (C - 126)));
                p->SetText(QString());
                p->SetTipusInicialitzacio(q.TipusInicialitzacioPreg);
                // Only these two kinds take the record's initial value here; the others start from
                // the empty text set above.
                if (q.TipusInicialitzacioPreg == tZ72iValorActual || q.TipusInicialitzacioPreg == tZ72iValorActualNoEnabled) {
                    const QString valor = q.ValorPredefinit.toString();
                    const bool empresa = q.TipusPreg >= tZ72PregEmpresa && q.TipusPreg <= tZ72PregTipus(20);
                    const int sep = int(valor.indexOf(QChar(1)));
                    // A company value may carry a number in front, parted by the character with
                    // code 1: "2023", that character and "015" set Any to 2023 and the text to
                    // "015". A front part that is no number gives 0.
                    if (empresa && sep >= 0) {
                        p->Any = valor.left(sep).trimmed().toInt();
                        p->SetText(valor.mid(sep + 1));
                    } else {
                        p->SetText(DonaValorPredefinitExpandit(q.ValorPredefinit));
                    }
                    if (q.TipusInicialitzacioPreg == tZ72iValorActualNoEnabled) {
                        p->MostraValorQuanNotEnabled = true;
                        p->setEnabled(false);
                    }
                }
                p->SetMinim(q.Minim);
                p->SetMaxim(q.Maxim);
                // Runs once the type, the text and both bounds are in place.
                p->InicialitzaSegonsTipusInicialitzacio();
                p->show();
                ultimPreg = p;
                control = p;
                break;
            }
            case tZ72DialegDefTipusObjecteCombo: {
                auto* c = new tZ72ComboBox(panel);
                c->setObjectName(nom);
                CreaEtiqueta(panel, i, L, Y, PrimerCamp(caption), c);
                // Ends at 490: 364 wide from column 126, or 490 - 146 - 12 = 332 inside a frame.
                const int ample = 490 - C - (filesMarc > 0 ? 12 : 0) - (q.LiniesDinsMarc > 0 ? 12 : 0);
                c->setGeometry(C, Y, ample, 21);
                OmpleCombo(c, q);
                c->show();
                control = c;
                Y += c->height() - 16;
                break;
            }
            case tZ72DialegDefTipusObjecteRadioGroup: {
                auto* g = new tZ72RadioGroup(panel);
                g->setObjectName(nom);
                const QString etiqueta = PrimerCamp(caption);
                // The caption stands to the left as a label, except when it is empty or when a
                // framed group sits in a window of the TZ72TRARF class. Then it goes into the
                // group, which starts at the label column to use the whole row.
                const bool ambEtiqueta = !etiqueta.isEmpty() && !(q.MostrarMarc && finestraProces);
                int esquerra = C;
                if (ambEtiqueta) {
                    CreaEtiqueta(panel, i, L, Y, etiqueta, g);
                    g->SetCaption(QString());
                } else {
                    esquerra = L;
                    g->SetCaption(etiqueta);
                }
                g->SetMostraTitol(q.MostrarMarc);
                g->SetAmagaMarcs(!q.MostrarMarc);
                g->SetColorMarcs(colorMarc);
                QStringList items = CampsPosteriors(caption);
                QList<int> desactivats;
                for (int k = 0; k < items.size(); ++k) {
                    // A leading "-" marks an option that is shown but cannot be chosen: "-Baja"
                    // appears as Baja, disabled. The positions are noted now because the buttons
                    // exist only after SetItems.
                    if (items.at(k).startsWith(QLatin1Char('-'))) {
                        items[k].remove(0, 1);
                        desactivats.append(k);
                    }
                }
                g->SetColumns(q.NumeroColumnes >= 1 ? q.NumeroColumnes : qMax(1, int(items.size())));
                g->SetItems(items);
                for (int k : desactivats)
                    if (auto* b = g->Buttons(k))
                        b->setEnabled(false);
                if (!q.ValorsResultatRadiooCombo.isEmpty())
                    g->SetItemsFitxer(q.ValorsResultatRadiooCombo.split(QLatin1Char('$')));
                g->SetItemIndex(q.ItemIndexPredefinitRadiooCombo);
                // A group with a frame of its own, or inside one, ends at 490; a bare one may
                // reach 522 since it has no border to show.
                const int ample = (q.MostrarMarc || filesMarc > 0 ? 490 : 522) - esquerra;
                g->move(esquerra, Y);
                g->resize(ample, g->height());
                g->AjustaMidesObjecte();
                // The width is set again and the height left by AjustaMidesObjecte is kept.
                g->resize(ample, g->height());
                // Captions too wide for their columns side by side go on more rows, never clipped.
                for (int columnes = g->Columns(); columnes > 1 && !g->CaptionsCaben(); --columnes) {
                    g->SetColumns(columnes - 1);
                    g->resize(ample, g->height());
                }
                g->show();
                // Goes beneath its siblings, so that controls placed on its option rows are not
                // covered by it.
                g->lower();
                control = g;
                Y += g->height() - 16;
                break;
            }
            case tZ72DialegDefTipusObjecteCheckBox: {
                auto* b = new tZ72CheckBox(panel);
                b->setObjectName(nom);
                // Without a column the caption becomes a label on the left and the box stands bare
                // in the control column. With one, the caption belongs to the box itself.
                if (q.CoordenadaX == 0) {
                    tZ72Label* etiqueta = CreaEtiqueta(panel, i, L, Y, caption, b);
                    etiqueta->adjustSize();
                    b->SetAutoSize(false);
                    b->SetCaption(QString());
                    int x = C;
                    // A caption from 10 that is 130 wide ends at 140, so the box moves from 126 to
                    // 145.
                    if (x < etiqueta->x() + etiqueta->width() + 5)
                        x = etiqueta->x() + etiqueta->width() + 5;
                    b->setGeometry(x, Y, 16, 16);
                    // The label receives the question's events too, because the caption is not
                    // part of the box here.
                    ConnectaEventsPregunta(parDef, i, etiqueta);
                } else {
                    b->SetCaption(caption);
                    b->move(C, Y);
                    b->AjustaAmplada();
                }
                const QString valors = q.ValorsResultatChecked_NoChecked;
                // "S$N" answers S when ticked and N when not; without "$" the answers are "true"
                // and "false".
                if (valors.contains(QLatin1Char('$'))) {
                    b->ItemFitxerValorChecked = valors.section(QLatin1Char('$'), 0, 0);
                    b->ItemFitxerValorNoChecked = valors.section(QLatin1Char('$'), 1);
                } else {
                    b->ItemFitxerValorChecked = QStringLiteral("true");
                    b->ItemFitxerValorNoChecked = QStringLiteral("false");
                }
                // Despite the field's name, true means that the box starts ticked.
                b->SetChecked(q.CheckBoxValorPredefinitNoChecked);
                b->show();
                control = b;
                break;
            }
            case tZ72DialegDefTipusObjecteTreeCarpetes: {
                auto* t = new tZ72TreeCarpetes(panel);
                t->setObjectName(nom);
                // A tree that would end below 310 is made shorter: at Y = 160, 160 + 152 = 312, so
                // it gets 100 instead of 150.
                const int alt = Y + 152 > 310 ? 100 : 150;
                t->setGeometry(C, Y + 2, panel->width() - C - 7, alt);
                t->SetColorMarc(colorMarc);
                CreaEtiqueta(panel, i, L, Y, caption, t);
                if (!q.ValorPredefinit.toString().isEmpty())
                    t->FixaSubdirInicial(q.ValorPredefinit.toString());
                t->show();
                control = t;
                Y += alt - 19;
                break;
            }
            case tZ72DialegDefTipusObjecteComboDiscs:
            case tZ72DialegDefTipusObjecteComboDiscsEspecial: {
                auto* c = new TZ72ComboDiscs(panel);
                c->setObjectName(nom);
                CreaEtiqueta(panel, i, L, Y, caption, c);
                // These choices decide what the list holds and must be set before ConstrueixLlista
                // fills it.
                if (q.Tipus == tZ72DialegDefTipusObjecteComboDiscsEspecial) {
                    c->MostraCD = false;
                    c->MostraCDRW = false;
                    c->MostraCorreuElectronic = true;
                    c->MostraElsQueShiPotEscriure = false;
                    c->MostraNomesRemovibles = true;
                    c->MostraComptabilitzacionsEspecials = q.Name.toUpper().contains(QLatin1String("CONTABILIZACION"));
                    c->NumTextPrimeraOpcioEspecial = 197;
                    c->NumTextUltimaOpcioEspecial = 198;
                }
                c->setGeometry(C, Y, 492 - C - (filesMarc > 0 ? 12 : 0), 21);
                c->ConstrueixLlista();
                c->PrimeraVegada = false;
                // Needs the filled list: on an empty combo the selection does nothing.
                SeleccionaEntradaDiscs(c, q.ItemIndexPredefinitRadiooCombo);
                c->show();
                control = c;
                break;
            }
            case tZ72DialegDefTipusObjecteMarc: {
                auto* m = new tZ72Marc(panel);
                m->setObjectName(nom);
                // One row high for now; its real height is set when the last question inside it
                // has been placed.
                m->setGeometry(L, Y, 482, AltFila);
                m->SetColorMarc(colorMarc);
                m->SetCaption(caption);
                m->show();
                m->lower();
                // The frame's own pass through the loop uses one of the count, hence the extra
                // one: with 2 lines it starts at 3 and is 2 when the first inner question arrives.
                filesMarc = q.LiniesDinsMarc + 1;
                ultimMarc = m;
                control = m;
                break;
            }
            case tZ72DialegDefTipusObjecteRectangleAmbInfo: {
                auto* d = new tZ72Descripcio(panel);
                d->setObjectName(nom);
                d->setGeometry(L, Y, 492 - L, 40);
                d->SetUsarColorsIndicats(true);
                d->SetColorMarc(q.Color);
                d->SetColor(DonaColorClar(q.Color));
                d->SetCaption(QString());
                // Only two lines are shown. value() gives an empty text when the caption has just
                // one, and further lines are dropped.
                const QStringList linies = caption.split(QLatin1Char('\r'));
                QFont f(QStringLiteral("QuenterbolixFX8B"));
                for (int k = 0; k < 2; ++k) {
                    auto* l = new tZ72Label(d);
                    l->SetAutoSize(false);
                    l->setFont(f);
                    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                    l->setGeometry(0, k == 0 ? 3 : 19, 492 - L, 16);
                    l->SetCaption(linies.value(k));
                    l->show();
                }
                d->show();
                control = d;
                Y += 29;
                break;
            }
            default:
                break;
            }
            if (control) {
                // Set as a dynamic property, so it works alike for every kind of control.
                control->setProperty("HelpContext", q.HelpContext);
                // Only the kinds that hold an answer are connected; titles, texts and frames have
                // nothing to report.
                switch (q.Tipus) {
                case tZ72DialegDefTipusObjecteEdit:
                case tZ72DialegDefTipusObjecteEditCondicions:
                case tZ72DialegDefTipusObjecteEditFormules:
                case tZ72DialegDefTipusObjectePreg:
                case tZ72DialegDefTipusObjecteCombo:
                case tZ72DialegDefTipusObjecteRadioGroup:
                case tZ72DialegDefTipusObjecteCheckBox:
                case tZ72DialegDefTipusObjecteTreeCarpetes:
                case tZ72DialegDefTipusObjecteComboDiscs:
                case tZ72DialegDefTipusObjecteComboDiscsEspecial:
                    ConnectaEventsPregunta(parDef, i, control);
                    break;
                default:
                    break;
                }
            }
        }

        controls[size_t(i)] = control;
        // A hidden control is remembered too, since the next question must know whether the row
        // before it is in use.
        if (control)
            ultimControl = control;
        // QRect::right is x + width - 1, so one is added: a control at 300 that is 100 wide needs
        // 400.
        if (control && q.CoordenadaX != 0)
            ampladaPreguntes = qMax(ampladaPreguntes, control->geometry().right() + 1);

        // Row advance.
        if (yPendent != -1) {
            Y = yPendent;
            yPendent = -1;
            continue;
        }
        bool avanca = false;
        if (EsVisible(ultimControl)) {
            avanca = true;
        } else if (ultimControl) {
            // The last control is hidden, so look back along its row: a visible neighbour with a
            // column keeps the row, and the question without a column, which began the row,
            // decides if none does. With A visible and B hidden beside it, Y advances; with both
            // hidden, the next question reuses the row.
            for (int j = i; j >= 0; --j) {
                QWidget* cj = controls[size_t(j)];
                if (!cj)
                    break;
                const int x = preguntes.at(j).CoordenadaX;
                if (x > 0 && EsVisible(cj)) {
                    avanca = true;
                    break;
                }
                if (x == 0) {
                    avanca = EsVisible(cj);
                    break;
                }
            }
        }
        if (avanca)
            Y += AltFila;
        // Counts questions, not rows: a hidden one still uses up its line, so the frame ends after
        // the same question and just becomes shorter.
        if (filesMarc > 0) {
            --filesMarc;
            if (filesMarc == 0) {
                // With a frame at 10 and two plain questions inside, Y has reached 10 + 3 * 28 =
                // 94, so the frame is 94 - 10 + 5 = 89 high and the next row starts at 109.
                if (ultimMarc)
                    ultimMarc->resize(ultimMarc->width(), Y - ultimMarc->y() + 5);
                Y += 15;
            }
        }
    }

    if (parCrear) {
        // Prompts that start on the first or last record got their value while the panel was still
        // being built. Their formulas run now, when all the controls they may refer to exist.
        for (int i = 0; i < preguntes.size(); ++i) {
            const auto& q = preguntes.at(i);
            if (q.Tipus != tZ72DialegDefTipusObjectePreg || q.FormulaCanvi.trimmed().isEmpty())
                continue;
            if (q.TipusInicialitzacioPreg != tZ72iPrimer && q.TipusInicialitzacioPreg != tZ72iUltim)
                continue;
            if (QWidget* p = controls[size_t(i)]) {
                // The building flag is lowered for this call alone and raised again for the rest
                // of the pass.
                parDef.fSemaforConstruintFormulari = false;
                AplicaFormules(parDef, panel, p);
                parDef.fSemaforConstruintFormulari = true;
            }
        }
    }
    // The panel becomes as high as the rows used, so hiding questions and laying out again shrinks
    // it.
    panel->resize(panel->width(), Y);
    panel->setMinimumHeight(0);
    panel->setProperty("AmpladaPreguntes", ampladaPreguntes);
}

QWidget* BuscaFillPanell(QWidget* parPanell, const QString& parNom)
{
    if (!parPanell || parNom.isEmpty())
        return nullptr;
    // Only direct children are searched, so parts inside a composite control, such as the two
    // labels of an information box, are never taken for a question. Case is ignored, and the first
    // match wins when names repeat.
    const auto fills = parPanell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : fills)
        if (w->objectName().compare(parNom, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}
