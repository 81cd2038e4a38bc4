/*
 * Shows an on-screen keyboard inside a window and turns its touches into input for the focused
 * field. One shared instance is created on first use, moved between windows and hidden rather than
 * destroyed. It holds a full panel and a compact one, and the constructor picks which is shown. A
 * touch goes from TeclaClick, which tells action keys by object name and takes other characters
 * from the key's caption, to ProcessaTecla, which hands it to a callback, the keyboard's own
 * search field or the focused control. Changing case or page therefore just rewrites captions.
 */
#include "Z72.Controls.TeclatVirtual.h"

#include "Z72.Controls.Boto.TPT.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

QPixmap DibuixTecla(const QString& parSimbol)
{
    // Two halves: the enabled look and the disabled one.
    QPixmap pm(56, 28);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 28, 28), Qt::AlignCenter, parSimbol);
    p.setPen(Qt::gray);
    p.drawText(QRect(28, 0, 28, 28), Qt::AlignCenter, parSimbol);
    return pm;
}

// The two rows run in parallel by key position, with the tenth entry belonging to the key named 0.
// Digits go with the upper-case state and signs with the lower-case one: the key named 4 types "4"
// or "$".
const QString kFila1Maj[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
const QString kFila1Min[] = {"!", "\"", "·", "$", "%", "&", "/", "(", ")", "="};

}  // namespace

tZ72TeclatVirtualF::tZ72TeclatVirtualF(QWidget* parFinestra, tTipusTeclatVirtual parTipus) : QWidget(parFinestra)
{
    setObjectName(QStringLiteral("TeclatVirtual"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(90, 90, 100));
    setPalette(pal);
    fPanellBusca = new QWidget(this);
    fPanellBusca->setObjectName(QStringLiteral("PanellBusca"));
    fPanellBusca->setGeometry(0, 0, 704, 65);
    fEditBusca = new QLineEdit(fPanellBusca);
    fEditBusca->setObjectName(QStringLiteral("EditBusca"));
    fEditBusca->setGeometry(14, 16, 574, 33);
    fPanellTeclat = new QWidget(this);
    fPanellTeclat->setObjectName(QStringLiteral("PanellTeclat"));
    fPanellTeclat->setGeometry(0, 0, 704, 241);
    fPanellCompacte = new QWidget(this);
    fPanellCompacte->setObjectName(QStringLiteral("PanellTeclatDispositiuMobil"));
    fPanellCompacte->setGeometry(0, 0, 468, 198);
    // Both panels are built whichever is shown, and before any caption is set: PosaPaginaCompacte
    // uses the compact keys without checking that they exist.
    CreaTeclatComplet();
    CreaTeclatCompacte();
    PosaMaiuscules(true);
    PosaPaginaCompacte(0);
    // The compact layout is kept for narrow windows; in one wider than 600 pixels the full
    // keyboard replaces it. parTipus itself is changed, so AdaptaAspecte below picks the fonts of
    // the panel really shown.
    if (parTipus == tvTPVDispositiuMobilOrientacioVertical && parFinestra && parFinestra->width() > 600)
        parTipus = tvTPVTactil;
    if (parTipus == tvTPVDispositiuMobilOrientacioVertical) {
        fPanellTeclat->hide();
        fPanellCompacte->show();
        fPanellCompacte->move(0, 0);
        resize(fPanellCompacte->size() + QSize(2, 2));
    } else {
        fPanellCompacte->hide();
        fPanellTeclat->show();
        resize(704, 270);
    }
    AdaptaAspecte(parTipus);
}

tZ72TeclatVirtualF::~tZ72TeclatVirtualF() = default;

tZ72BotoTPT* tZ72TeclatVirtualF::NovaTecla(QWidget* parPare, const QString& parNom, int x, int y, int w, int h)
{
    auto* b = new tZ72BotoTPT(parPare);
    // The object name is the key's identity: Tecla finds it by this name and TeclaClick decides
    // its action from it, so a rename has to be made in those places too.
    b->setObjectName(parNom);
    b->setGeometry(x, y, w, h);
    connect(b, &QAbstractButton::clicked, this, [this, b] { TeclaClick(b); });
    // This list serves for lookups and font changes; the keys themselves belong to their parent
    // panel.
    fTecles << b;
    return b;
}

void tZ72TeclatVirtualF::CreaTeclatComplet()
{
    QWidget* t = fPanellTeclat;
    const int files[] = {11, 55, 99, 143, 187};
    NovaTecla(t, QStringLiteral("SpeedButtonAOPETITES"), 14, files[0]);
    // The digit row runs 1 to 9 and then 0, so k = 9 makes the key named 0, at x = 454. Keys left
    // without a caption here get it from PosaMaiuscules.
    for (int k = 0; k < 10; ++k)
        NovaTecla(t, QStringLiteral("SpeedButton%1").arg(k == 9 ? 0 : k + 1), 58 + 44 * k, files[0]);
    NovaTecla(t, QStringLiteral("SpeedButtonAPOSTROF"), 498, files[0]);
    NovaTecla(t, QStringLiteral("SpeedButtonADMIRACIOCT"), 542, files[0], 46);
    NovaTecla(t, QStringLiteral("SpeedButtonRETRO"), 602, files[0], 88)->SetGlyph(DibuixTecla(QStringLiteral("⌫")));
    const QString q = QStringLiteral("QWERTYUIOP"), a = QStringLiteral("ASDFGHJKL"), z = QStringLiteral("ZXCVBNM");
    for (int k = 0; k < q.size(); ++k)
        NovaTecla(t, QStringLiteral("SpeedButton") + q[k], 33 + 44 * k, files[1]);
    NovaTecla(t, QStringLiteral("SpeedButtonMES"), 473, files[1]);
    NovaTecla(t, QStringLiteral("SpeedButtonMULTIPLICA"), 517, files[1]);
    // This key is two rows high: from 55 it reaches 143, where the ESC key starts.
    NovaTecla(t, QStringLiteral("SpeedButtonINTRO"), 602, files[1], 88, 88)->SetGlyph(DibuixTecla(QStringLiteral("↵")));
    for (int k = 0; k < a.size(); ++k)
        NovaTecla(t, QStringLiteral("SpeedButton") + a[k], 55 + 44 * k, files[2]);
    NovaTecla(t, QStringLiteral("SpeedButtonENYE"), 451, files[2]);
    NovaTecla(t, QStringLiteral("SpeedButtonCTRENCADA"), 495, files[2]);
    for (int k = 0; k < z.size(); ++k)
        NovaTecla(t, QStringLiteral("SpeedButton") + z[k], 77 + 44 * k, files[3]);
    NovaTecla(t, QStringLiteral("SpeedButtonCOMA"), 385, files[3]);
    NovaTecla(t, QStringLiteral("SpeedButtonPUNT"), 429, files[3]);
    NovaTecla(t, QStringLiteral("SpeedButtonMENYS"), 473, files[3]);
    NovaTecla(t, QStringLiteral("SpeedButtonESC"), 602, files[3], 88)->setText(QStringLiteral("ESC"));
    NovaTecla(t, QStringLiteral("SpeedButtonMAYUS1"), 99, files[4], 88)->SetGlyph(DibuixTecla(QStringLiteral("⇧")));
    // The space is a real caption, since TeclaClick types the first character of the key's text.
    NovaTecla(t, QStringLiteral("SpeedButtonESPAI"), 187, files[4], 220)->setText(QStringLiteral(" "));
    NovaTecla(t, QStringLiteral("SpeedButtonMAYUS2"), 407, files[4], 88)->SetGlyph(DibuixTecla(QStringLiteral("⇧")));
}

void tZ72TeclatVirtualF::CreaTeclatCompacte()
{
    QWidget* t = fPanellCompacte;
    const int files[] = {11, 55, 99, 143};
    // Names are SB, then row, then column, and PosaPaginaCompacte fills the captions by that
    // pattern. Column 9 of the second and third rows holds action keys, so the loops for those
    // rows stop at 8.
    for (int k = 0; k < 10; ++k)
        NovaTecla(t, QStringLiteral("SB0%1").arg(k), 14 + 44 * k, files[0]);
    for (int k = 0; k < 9; ++k)
        NovaTecla(t, QStringLiteral("SB1%1").arg(k), 14 + 44 * k, files[1]);
    NovaTecla(t, QStringLiteral("SB19"), 409, files[1], 45)->SetGlyph(DibuixTecla(QStringLiteral("⌫")));
    for (int k = 0; k < 9; ++k)
        NovaTecla(t, QStringLiteral("SB2%1").arg(k), 14 + 44 * k, files[2]);
    NovaTecla(t, QStringLiteral("SB29"), 410, files[2])->SetGlyph(DibuixTecla(QStringLiteral("✕")));
    NovaTecla(t, QStringLiteral("SB30"), 14, files[3]);
    NovaTecla(t, QStringLiteral("SB31"), 57, files[3], 89);
    NovaTecla(t, QStringLiteral("SB33"), 146, files[3], 220)->setText(QStringLiteral(" "));
    NovaTecla(t, QStringLiteral("SB38"), 366, files[3], 88)->SetGlyph(DibuixTecla(QStringLiteral("✓")));
}

tZ72BotoTPT* tZ72TeclatVirtualF::Tecla(const QString& parNom) const
{
    // A linear search for the exact, case-sensitive name; an unknown one gives null.
    for (tZ72BotoTPT* b : fTecles)
        if (b->objectName() == parNom)
            return b;
    return nullptr;
}

void tZ72TeclatVirtualF::PosaMaiuscules(bool parMaiuscules)
{
    // Stored before the captions are written, because PosaPaginaCompacte reads it at the end of
    // this method to choose the case of its letters.
    MostraMaiuscules = parMaiuscules;
    const auto cas = [parMaiuscules](const QString& s) { return parMaiuscules ? s.toUpper() : s.toLower(); };
    const auto posa = [this](const QString& nom, const QString& text) {
        if (tZ72BotoTPT* b = Tecla(nom))
            b->setText(text);
    };
    posa(QStringLiteral("SpeedButtonAOPETITES"), parMaiuscules ? QStringLiteral("º") : QStringLiteral("ª"));
    for (int k = 0; k < 10; ++k)
        posa(QStringLiteral("SpeedButton%1").arg(k == 9 ? 0 : k + 1), parMaiuscules ? kFila1Maj[k] : kFila1Min[k]);
    posa(QStringLiteral("SpeedButtonAPOSTROF"), parMaiuscules ? QStringLiteral("'") : QStringLiteral("?"));
    posa(QStringLiteral("SpeedButtonADMIRACIOCT"), parMaiuscules ? QStringLiteral("¡") : QStringLiteral("¿"));
    // The names keep capital letters in both states; only the caption changes case.
    for (const QChar c : QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM"))
        posa(QStringLiteral("SpeedButton") + c, cas(QString(c)));
    posa(QStringLiteral("SpeedButtonMES"), parMaiuscules ? QStringLiteral("[") : QStringLiteral("+"));
    posa(QStringLiteral("SpeedButtonMULTIPLICA"), parMaiuscules ? QStringLiteral("]") : QStringLiteral("*"));
    posa(QStringLiteral("SpeedButtonENYE"), cas(QStringLiteral("Ñ")));
    posa(QStringLiteral("SpeedButtonCTRENCADA"), cas(QStringLiteral("Ç")));
    posa(QStringLiteral("SpeedButtonCOMA"), parMaiuscules ? QStringLiteral(",") : QStringLiteral(";"));
    posa(QStringLiteral("SpeedButtonPUNT"), parMaiuscules ? QStringLiteral(".") : QStringLiteral(":"));
    posa(QStringLiteral("SpeedButtonMENYS"), parMaiuscules ? QStringLiteral("-") : QStringLiteral("_"));
    // Rewrites the compact letters in the new case, which also brings that panel back to its
    // letters page.
    PosaPaginaCompacte(0);
}

int tZ72TeclatVirtualF::PaginaCompacte() const
{
    const QString t = Tecla(QStringLiteral("SB00"))->text();
    // The page is not stored but read from the first key: "1" means digits, "[" means signs, and
    // anything else the letters. If the first character of a page is changed, this test must
    // change with it.
    return t == QLatin1String("1") ? 1 : t == QLatin1String("[") ? 2 : 0;
}

void tZ72TeclatVirtualF::PosaPaginaCompacte(int parPagina)
{
    QStringList f0, f1, f2;
    QString t30, t31;
    const auto cas = [this](const QString& s) { return MostraMaiuscules ? s.toUpper() : s.toLower(); };
    // The third row is the same on the digits and signs pages. The loops below index ten entries
    // in the first row and nine in each of the other two, so a list must not become shorter.
    const QStringList numerosFila3 = {".", ",", "º", "¿", "?", "¡", "!", "'", "\""};
    if (parPagina == 0) {
        for (const QChar c : QStringLiteral("QWERTYUIOP"))
            f0 << cas(QString(c));
        for (const QChar c : QStringLiteral("ASDFGHJKL"))
            f1 << cas(QString(c));
        // These are converted from UTF-8 strings because Ñ and Ç take more than one byte there.
        for (const char* s : {"Z", "X", "C", "V", "B", "N", "M", "Ñ", "Ç"})
            f2 << cas(QString::fromUtf8(s));
        t31 = QStringLiteral("123");
    } else if (parPagina == 1) {
        f0 = QString("1 2 3 4 5 6 7 8 9 0").split(' ');
        f1 = QStringList{"-", "/", ":", ";", "(", ")", "€", "&", "@"};
        f2 = numerosFila3;
        t30 = QStringLiteral("#+=");
        t31 = QStringLiteral("Abc");
    } else {
        f0 = QStringList{"[", "]", "{", "}", "#", "%", "^", "*", "+", "="};
        f1 = QStringList{"_", "\\", "|", "ª", "<", ">", "$", "£", "¥"};
        f2 = numerosFila3;
        t30 = QStringLiteral("123");
        t31 = QStringLiteral("Abc");
    }
    for (int k = 0; k < 10; ++k)
        Tecla(QStringLiteral("SB0%1").arg(k))->setText(f0[k]);
    for (int k = 0; k < 9; ++k) {
        Tecla(QStringLiteral("SB1%1").arg(k))->setText(f1[k]);
        Tecla(QStringLiteral("SB2%1").arg(k))->setText(f2[k]);
    }
    tZ72BotoTPT* sb30 = Tecla(QStringLiteral("SB30"));
    sb30->setText(t30);
    // On the letters page this key has a picture and no caption. On the others an empty pixmap
    // removes the picture, and the button draws its caption instead.
    sb30->SetGlyph(parPagina == 0 ? DibuixTecla(QStringLiteral("⇧")) : QPixmap());
    Tecla(QStringLiteral("SB31"))->setText(t31);
}

void tZ72TeclatVirtualF::AdaptaAspecte(tTipusTeclatVirtual parTipus)
{
    // Nothing is done for a look already applied, so the search text is not cleared nor the fonts
    // set again here.
    if (parTipus == FUltimAspecteMostrat)
        return;
    FUltimAspecteMostrat = parTipus;
    if (parTipus == tvTPVTactilKDCATA) {
        fPanellBusca->show();
        fEditBusca->clear();
        // The search field goes on top and the keys move below it: 65 plus 241 gives a height of
        // 306.
        fPanellTeclat->move(0, fPanellBusca->height());
        resize(width(), fPanellBusca->height() + fPanellTeclat->height());
    } else {
        fPanellBusca->hide();
    }
    if (parTipus != tvNo)
        for (tZ72BotoTPT* b : fTecles) {
            b->setFont(parTipus == tvTPVDispositiuMobilOrientacioVertical ? QFont(QStringLiteral("Arial"), 12, QFont::Bold)
                                                                          : QFont(QStringLiteral("Tahoma"), 16));
            b->setVisible(true);
        }
}

void tZ72TeclatVirtualF::MostraTeclatVirtual(tTipusTeclatVirtual parTipus, QWidget* parFinestra)
{
    if (parTipus == tvNo) {
        if (fInstancia) {
            // The callbacks belong to whoever was using the keyboard, so they are dropped on
            // hiding and the next user does not trigger them. The instance stays for reuse.
            fInstancia->OnPulsaINTRO = nullptr;
            fInstancia->OnPulsaESC = nullptr;
            fInstancia->hide();
        }
        return;
    }
    QWidget* finestra = parFinestra ? parFinestra : QApplication::activeWindow();
    if (!fInstancia) {
        fInstancia = new tZ72TeclatVirtualF(finestra, parTipus);
    } else if (finestra && fInstancia->parentWidget() != finestra) {
        // setParent hides the widget, so the show() further down is needed even when the keyboard
        // was visible in the previous window.
        fInstancia->setParent(finestra);
    }
    tZ72TeclatVirtualF* t = fInstancia;
    t->fEditBusca->clear();
    if (QWidget* f = t->parentWidget())
        t->move(std::max(0, (f->width() - t->width()) / 2), std::max(0, f->height() - t->height()));
    t->show();
    // As a child of the window it has to be raised above its siblings, or they could cover it.
    t->raise();
}

tTipusTeclatVirtual tZ72TeclatVirtualF::UltimAspecteMostrat()
{
    // Answers tvNo when there is no keyboard or it is not visible, which includes a hidden parent
    // window.
    return fInstancia && fInstancia->isVisible() ? fInstancia->FUltimAspecteMostrat : tvNo;
}

tZ72TeclatVirtualF* tZ72TeclatVirtualF::Instancia()
{
    return fInstancia;
}

namespace {
// Gives the control that should receive the keys, or null when the focus is on something that
// takes no typing from here. It relies on the keys refusing the focus, so the field stays the
// window's focus widget while they are touched.
QWidget* ControlActiu(QWidget* parTeclat)
{
    QWidget* f = parTeclat->parentWidget();
    if (!f)
        return nullptr;
    QWidget* focus = f->window()->focusWidget();
    // The window itself holding the focus does not count, as isAncestorOf answers false for the
    // widget itself.
    if (!focus || !f->window()->isAncestorOf(focus))
        return nullptr;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus) || qobject_cast<QCheckBox*>(focus) ||
        qobject_cast<QAbstractSpinBox*>(focus) || focus->inherits("tZ72CheckBox"))
        return focus;
    // The line edit inside an editable combo or a spin box.
    if (focus->parentWidget() && (qobject_cast<QComboBox*>(focus->parentWidget()) ||
                                  qobject_cast<QAbstractSpinBox*>(focus->parentWidget())))
        return focus;
    return nullptr;
}
}  // namespace

void tZ72TeclatVirtualF::TeclaClick(tZ72BotoTPT* parTecla)
{
    // With no control to type into, a touch is ignored altogether, shift and page keys included.
    // The look with the search field is exempt because its text goes to that field.
    if (FUltimAspecteMostrat != tvTPVTactilKDCATA && !ControlActiu(this))
        return;
    const QString nom = parTecla->objectName();
    if (nom == QLatin1String("SpeedButtonRETRO") || nom == QLatin1String("SB19"))
        ProcessaTecla(QChar(8));
    else if (nom == QLatin1String("SpeedButtonINTRO") || nom == QLatin1String("SB38"))
        ProcessaTecla(QChar(13));
    else if (nom == QLatin1String("SpeedButtonESC") || nom == QLatin1String("SB29"))
        ProcessaTecla(QChar(27));
    else if (nom == QLatin1String("SpeedButtonMAYUS1") || nom == QLatin1String("SpeedButtonMAYUS2"))
        PosaMaiuscules(!MostraMaiuscules);
    else if (nom == QLatin1String("SB30")) {
        const int pagina = PaginaCompacte();
        // On the letters page this key is shift; on the other two it swaps digits (1) and signs
        // (2).
        if (pagina == 0)
            PosaMaiuscules(!MostraMaiuscules);
        else
            PosaPaginaCompacte(pagina == 2 ? 1 : 2);
    } else if (nom == QLatin1String("SB31"))
        PosaPaginaCompacte(PaginaCompacte() == 1 ? 0 : 1);
    else
        ProcessaTecla(parTecla->text().isEmpty() ? QChar(' ') : parTecla->text()[0]);
}

void tZ72TeclatVirtualF::ProcessaTecla(QChar parTecla)
{
    // The callbacks come first: when one is set, neither the search field nor the focused control
    // sees that key.
    if (parTecla == QChar(13) && OnPulsaINTRO) {
        OnPulsaINTRO(this);
        return;
    }
    if (parTecla == QChar(27) && OnPulsaESC) {
        OnPulsaESC(this);
        return;
    }
    if (FUltimAspecteMostrat == tvTPVTactilKDCATA) {
        if (parTecla == QChar(8))
            fEditBusca->backspace();
        else
            fEditBusca->setText(fEditBusca->text() + parTecla);
        return;
    }
    QWidget* control = ControlActiu(this);
    if (!control)
        return;
    int clau = 0;
    QString text;
    if (parTecla == QChar(8))
        clau = Qt::Key_Backspace;
    else if (parTecla == QChar(13))
        clau = Qt::Key_Return;
    else if (parTecla == QChar(27))
        clau = Qt::Key_Escape;
    else {
        text = parTecla;
        // ASCII letters and digits get Qt's key code, which equals their upper-case character: "a"
        // gives 65 and "7" gives 55. Others, such as "ñ" or "€", have code 0 and reach the control
        // through the event's text alone.
        clau = parTecla.isLetterOrNumber() && parTecla.unicode() < 128 ? QChar(parTecla).toUpper().unicode() : 0;
        if (parTecla == QLatin1Char(' '))
            clau = Qt::Key_Space;
    }
    // Posted events wait for the event loop, so the control reacts after this click handler has
    // returned. The queue takes ownership of both events, which is why they are created with new
    // and not deleted here; the release follows its press in order.
    QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, clau, Qt::NoModifier, text));
    QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyRelease, clau, Qt::NoModifier, text));
}
