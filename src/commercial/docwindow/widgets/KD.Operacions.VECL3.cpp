/*
 * Shows two dialogs, one that edits the tax rates of a document and one that edits a block of
 * comments as plain text. The rates travel through Opcions: FormCreate turns them into text in the
 * boxes, Canvia can replace the VAT and surcharge texts, and BotoINTClick checks them and writes
 * them back before closing. Nothing reaches Opcions before that check succeeds. The comment editor
 * takes its caret and scroll position from public fields, which must be set before the window is
 * shown, and its text stays in the memo.
 */
#include "KD.Operacions.VECL3.h"

#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.Eines.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Marcadors.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Falls back to the built-in text when the catalogue gives nothing or only repeats the number.
QString T(int id, const char* defecte)
{
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? L(defecte) : t;
}

}  // namespace

// Returns a reference to one value shared by the whole process, so an assignment affects every
// window created afterwards. Zero means no forced year, and FormCreate then reads I_EJERCIC.
int& TKDVECL3::ExerciciForcat()
{
    static int any = 0;
    return any;
}

TKDVECL3::TKDVECL3(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDVECL3"));
    setWindowTitle(T(39529, "Documentos"));
    MarcGeneral = new QFrame(this);
    MarcGeneral->setObjectName(QStringLiteral("MarcGeneral"));
    MarcGeneral->setGeometry(16, 50, 360, 130);
    MarcGeneral->setFrameShape(QFrame::Box);
    MarcIRPF = new QFrame(this);
    MarcIRPF->setObjectName(QStringLiteral("MarcIRPF"));
    MarcIRPF->setGeometry(16, 188, 360, 56);
    MarcIRPF->setFrameShape(QFrame::Box);
    auto label = [](QWidget* pare, const char* nom, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, pare);
        l->setObjectName(QString::fromLatin1(nom));
        l->setGeometry(x, y, w, 22);
        return l;
    };
    auto edit = [](QWidget* pare, const char* nom, int x, int y) {
        auto* e = new tZ72Edit(pare);
        e->setObjectName(QString::fromLatin1(nom));
        e->SetTipus(tCaracter);
        e->SetMaxLength(6);
        e->Longitud = 6;
        e->setAlignment(Qt::AlignRight);
        e->setGeometry(x, y, 70, e->height());
        return e;
    };
    LIVA = label(MarcGeneral, "LIVA", L("% I.V.A."), 100, 6, 100);
    LREQ = label(MarcGeneral, "LREQ", L("% Recargo de Equivalencia"), 190, 6, 170);
    L1 = label(MarcGeneral, "L1", L("1. Gen"), 12, 34, 80);
    L2 = label(MarcGeneral, "L2", L("2. Red"), 12, 64, 80);
    L3 = label(MarcGeneral, "L3", L("3. SRed"), 12, 94, 80);
    IVA1 = edit(MarcGeneral, "IVA1", 100, 32);
    IVA2 = edit(MarcGeneral, "IVA2", 100, 62);
    IVA3 = edit(MarcGeneral, "IVA3", 100, 92);
    REQ1 = edit(MarcGeneral, "REQ1", 220, 32);
    REQ2 = edit(MarcGeneral, "REQ2", 220, 62);
    REQ3 = edit(MarcGeneral, "REQ3", 220, 92);
    LIRPF = label(MarcIRPF, "LIRPF", L("% I.R.P.F."), 12, 16, 80);
    IRPF = edit(MarcIRPF, "IRPF", 100, 14);
    resize(660, 342);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    // The two switch buttons may be missing from the frame, so they are tested here and again in
    // FormCreate.
    if (Boto2LinA)
        connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    if (Boto2LinB)
        connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
}

void TKDVECL3::FormCreate()
{
    // PreparaModificacions depends on fExercici, so the year and the withholding flag are settled
    // before the base class does its setup. Sales read the withholding option C_RET_IRPF and
    // purchases P_RET_IRPF.
    const bool document = Opcions.fBuscaValorOpcio(L("Estat")).toInt() != 0;
    const bool venda = Opcions.fBuscaValorOpcio(L("EstatCompraVenda")).toInt() == 1;
    const QString serie = Opcions.fBuscaValorOpcio(L("Serie")).toString();
    auto moneda = [this](const char* k) { return VariantAMoneda(Opcions.fBuscaValorOpcio(L(k))); };
    fMostraIRPF = kdvecl::MostraIRPFTipus(document, serie, moneda(venda ? "C_RET_IRPF" : "P_RET_IRPF"), moneda("tpIRPF"));
    fExercici = ExerciciForcat();
    if (fExercici == 0 && ExisteixGLOB() && GLOB().ThreadPrincipal)
        fExercici = ValorOpcioEnter(GLOB().ThreadPrincipal.get(), L("I_EJERCIC"));
    TZ72TRAREspecialF::FormCreate();
    const TColor color = TColor(Opcions.fBuscaValorOpcio(L("Color")).toLongLong());
    const QColor c = QColorDeTColor(color ? color : TColor(358917));
    for (QFrame* f : {MarcGeneral, MarcIRPF}) {
        QPalette p = f->palette();
        p.setColor(QPalette::WindowText, c);
        f->setPalette(p);
    }
    if (Titol) {
        // With a document shown, series "A", number 15 and the built-in texts, the title reads
        // "Modificar %IVA y %IRPF del documento A-15", or only "%IVA" when the withholding is
        // hidden.
        const QString titol = document ? OmpleMarcadors(T(40006, "Modificar %s del documento "),
                                             {fMostraIRPF ? T(40007, "%IVA y %IRPF") : L("%IVA")}) +
                                             serie + L("-") + Opcions.fBuscaValorOpcio(L("Factura")).toString()
                                       : T(40000, "Porcentajes para las nuevas facturas");
        Titol->setText(titol);
        QPalette p = Titol->palette();
        p.setColor(QPalette::WindowText, c);
        Titol->setPalette(p);
        QFont font = Titol->font();
        font.setPixelSize(16);
        Titol->setFont(font);
        // Right-aligned across the whole width, so the frame's later moves never clip it.
        Titol->adjustSize();
        Titol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Titol->setGeometry(8, Titol->y(), width() - 20, Titol->height());
    }
    const std::pair<tZ72Edit*, const char*> camps[] = {{IVA1, "tpIva1"}, {IVA2, "tpIva2"}, {IVA3, "tpIva3"},
                                                       {REQ1, "tpRE1"},  {REQ2, "tpRE2"},  {REQ3, "tpRE3"},
                                                       {IRPF, "tpIRPF"}};
    for (const auto& [e, k] : camps)
        e->setText(kdvecl::TextTipus(moneda(k)));
    MarcIRPF->setVisible(fMostraIRPF);
    // The general frame ends at 180 and the withholding frame spans 188 to 244. Without the second
    // one the window gives up 78 pixels of height.
    resize(width(), fMostraIRPF ? 342 : 264);
    for (const auto& [boto, nous] : {std::pair{Boto2LinA, true}, std::pair{Boto2LinB, false}}) {
        if (!boto || !kdvecl::BotonsCanviTipusVisibles(fExercici))
            continue;
        const auto pc = kdvecl::PercentatgesBotoCanvi(fExercici, nous);
        const QString text = OmpleMarcadors(nous ? T(40009, "A Tipos nuevos %s y %s") : T(40010, "B Tipos anteriores %s y %s"),
                                 {pc[0], pc[1]});
        // The caption is cut by position: the first character becomes the large letter, the second
        // is dropped, and the rest is the two-line text. "A Tipos nuevos..." gives "A" and "Tipos
        // nuevos...", so a translation must also start with one letter and a space.
        boto->SetCaptionLlGran(text.left(1));
        boto->SetCaption2Lin(text.mid(2));
    }
    IVA1->setFocus();
    // The first rate opens selected, so typing replaces it instead of adding to it.
    IVA1->setSelection(0, int(IVA1->text().trimmed().size()));
    RefrescaBotonsSegonsPosicio();
}

void TKDVECL3::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (const auto c : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN, tBoto2LinC, tBoto2LinD})
        m[c].pVisible = false;
    // The same test decides the captions in FormCreate and the action in Canvia, so the three
    // agree on which years have the switches.
    const bool canvis = kdvecl::BotonsCanviTipusVisibles(fExercici);
    // The two switches take the bar's left end, where F1 and F3 would lie under them.
    m[tBotoF1].pVisible = !canvis;
    m[tBotoF3].pVisible = !canvis;
    m[tBotoF3].pEnabled = false;
    for (const auto c : {tBoto2LinA, tBoto2LinB}) {
        m[c].pVisible = canvis;
        m[c].pEnabled = canvis;
        m[c].pTag = 0;
    }
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTag = 5024;
    m[tBotoINT].pTipusImatge = 41;
    m[tBotoESC].pEnabled = true;
}

void TKDVECL3::Canvia(bool parNous)
{
    // Focus leaves the rate box being edited before the texts are read and replaced below.
    if (BotoINT->isEnabled() && BotoINT->isVisible())
        BotoINT->setFocus();
    if (!kdvecl::BotonsCanviTipusVisibles(fExercici))
        return;
    // The rates are changed in copies and then written to the boxes. The withholding is not part
    // of the change, and Opcions stays as it was until OK is pressed.
    std::array<QString, 3> iva{IVA1->text(), IVA2->text(), IVA3->text()};
    std::array<QString, 3> re{REQ1->text(), REQ2->text(), REQ3->text()};
    kdvecl::CanviaTipusAny(fExercici, parNous, iva, re);
    IVA1->setText(iva[0]);
    IVA2->setText(iva[1]);
    IVA3->setText(iva[2]);
    REQ1->setText(re[0]);
    REQ2->setText(re[1]);
    REQ3->setText(re[2]);
}

void TKDVECL3::Boto2LinAClick() { Canvia(true); }
void TKDVECL3::Boto2LinBClick() { Canvia(false); }

void TKDVECL3::BotoINTClick()
{
    // The order of this list is a contract with the keys in claus below, because both are read
    // with the same index. The withholding comes last: when it is hidden the list has six entries,
    // the loop stops before "tpIRPF", and that option keeps the value it came with.
    QList<tZ72Edit*> camps{IVA1, IVA2, IVA3, REQ1, REQ2, REQ3};
    if (fMostraIRPF)
        camps << IRPF;
    QStringList textos;
    for (tZ72Edit* e : camps)
        textos << e->text();
    // A rate is a percentage: outside 0 to 100 nothing is accepted.
    const int dolent = kdvecl::TipusForaDeRang(textos);
    // The result is the index of the offending box, or negative when all are accepted. All texts
    // are checked before the first one is stored, so a refusal leaves the options untouched and
    // takes the user to the box to correct.
    if (dolent >= 0) {
        MostraMissatge(T(94402, "Los porcentajes deben estar entre 0 y 100."), mtWarning, mbOK, 0, windowTitle(),
                       bdAceptar);
        camps.at(dolent)->setFocus();
        camps.at(dolent)->selectAll();
        return;
    }
    const char* claus[] = {"tpIva1", "tpIva2", "tpIva3", "tpRE1", "tpRE2", "tpRE3", "tpIRPF"};
    for (int i = 0; i < camps.size(); ++i) {
        Money v;
        kdvecl::LlegeixTipus(textos.at(i), v);
        Opcions.fPosaValorOpcio(L(claus[i]), QVariant::fromValue(v));
    }
    done(mrOk);
}

// --- Comment editor --------------------------------------------------------------------------------

tKDVECLEdicioComentaris::tKDVECLEdicioComentaris(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDVECLEdicioComentaris"));
    Texte = new tZ72Memo(this);
    Texte->setObjectName(QStringLiteral("Texte"));
    Texte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, one line on screen is one line of the text, which keeps the scroll
    // position in showEvent a plain line count.
    Texte->setLineWrapMode(QPlainTextEdit::NoWrap);
    const bool llarga = Opcions.fBuscaValorOpcio(L("Llarga")).toBool();
    const int amplada = llarga ? 568 : 328;
    Texte->setGeometry(16, 50, llarga ? 500 : 268, 300);
    // The window never gets narrower than 520: the short form asks for 328 and is widened, while
    // the long form keeps its 568.
    resize(qMax(amplada, 520), 430);
    setWindowTitle(Opcions.fBuscaValorOpcio(L("Caption")).toString());
    QPalette p = Texte->palette();
    p.setColor(QPalette::Base, Qt::white);
    Texte->setPalette(p);
    // OK only closes the window; the edited text is left in Texte and is not copied to Opcions.
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { done(mrOk); });
}

void tKDVECLEdicioComentaris::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    if (Titol) {
        Titol->setText(T(94403, "Comentarios"));
        // Right-aligned across the whole width, so the frame's later moves never clip it.
        Titol->adjustSize();
        Titol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Titol->setGeometry(8, Titol->y(), width() - 20, Titol->height());
    }
    RefrescaBotonsSegonsPosicio();
}

// The caret is placed here rather than in the constructor because PosCursor, Seleccio and
// LiniaMemo still hold zero at that point. It is placed again each time the window is shown.
void tKDVECLEdicioComentaris::showEvent(QShowEvent* e)
{
    TZ72TRAREspecialF::showEvent(e);
    Texte->setFocus();
    QTextCursor c = Texte->textCursor();
    const int total = int(Texte->toPlainText().size());
    // Both ends are limited to the length of the text, since a text cursor does not move to a
    // position beyond the end. With 40 characters, PosCursor 38 and Seleccio 10, the selection
    // runs from 38 to 40.
    c.setPosition(std::min(PosCursor, total));
    c.setPosition(std::min(PosCursor + Seleccio, total), QTextCursor::KeepAnchor);
    Texte->setTextCursor(c);
    if (LiniaMemo > 17)
        Texte->verticalScrollBar()->setValue(LiniaMemo - 9);
}

void tKDVECLEdicioComentaris::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (const auto c : {tBotoF3, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN, tBoto2LinA, tBoto2LinB, tBoto2LinC,
                         tBoto2LinD})
        m[c].pVisible = false;
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTag = 5024;
    m[tBotoINT].pTipusImatge = 41;
    m[tBotoESC].pEnabled = true;
}
