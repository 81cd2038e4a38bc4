// The rich-text button bar: its buttons and rulers, the editor it works on, the character and
// paragraph formats it shows and sets, lists, indents and search.
#include "Z72.EditorRTF.BarraBotons.h"

#include "Z72.EditorRTF.BarraBotons.Intern.h"

using namespace Z72BarraRTFIntern;

namespace {

// A ruler beside the editor: the page's text area in white over the margins, centimetre marks.
class tRegla : public QWidget {
public:
    tRegla(Qt::Orientation parOrientacio, QWidget* parent) : QWidget(parent), fOrientacio(parOrientacio)
    {
        if (fOrientacio == Qt::Horizontal)
            setFixedHeight(26);
        else
            setFixedWidth(26);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }
    QPointer<tZ72EditorRTF> Editor;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        if (Editor == nullptr)
            return;
        const double z = Editor->Zoom() > 0 ? Editor->Zoom() / 100.0 : 1.0;
        const tZ72PaginaRTF& pg = Editor->Document().Pagina;
        const double unitatsPerCm = 566.929 / 15.0 * z;
        const bool h = fOrientacio == Qt::Horizontal;
        // Where the text area starts on this ruler, in pixels.
        const QPoint origen = Editor->viewport()->mapTo(parentWidget(), QPoint(0, 0)) - pos();
        const double inici = h ? origen.x() - Editor->horizontalScrollBar()->value()
                               : origen.y() - Editor->verticalScrollBar()->value();
        const double text = (h ? pg.Amplada - pg.MargeEsquerre - pg.MargeDret : pg.Alcada - pg.MargeSuperior - pg.MargeInferior)
                            / 15.0 * z;
        const double margeInici = (h ? pg.MargeEsquerre : pg.MargeSuperior) / 15.0 * z;
        const double margeFi = (h ? pg.MargeDret : pg.MargeInferior) / 15.0 * z;
        const QColor marge = QApplication::palette().color(QPalette::Dark);
        if (h) {
            p.fillRect(QRectF(inici - margeInici, 4, margeInici, height() - 8), marge);
            p.fillRect(QRectF(inici, 4, text, height() - 8), Qt::white);
            p.fillRect(QRectF(inici + text, 4, margeFi, height() - 8), marge);
        } else {
            p.fillRect(QRectF(4, inici - margeInici, width() - 8, margeInici), marge);
            p.fillRect(QRectF(4, inici, width() - 8, text), Qt::white);
            p.fillRect(QRectF(4, inici + text, width() - 8, margeFi), marge);
        }
        p.setPen(Qt::black);
        QFont f = font();
        f.setPixelSize(9);
        p.setFont(f);
        for (int cm = 0; cm * unitatsPerCm <= text + 0.5; ++cm) {
            const double x = inici + cm * unitatsPerCm;
            if (h) {
                p.drawLine(QPointF(x, height() - 8), QPointF(x, height() - 4));
                if (cm > 0)
                    p.drawText(QRectF(x - 10, 4, 20, 12), Qt::AlignCenter, QString::number(cm));
            } else {
                p.drawLine(QPointF(width() - 8, x), QPointF(width() - 4, x));
                if (cm > 0)
                    p.drawText(QRectF(2, x - 6, 20, 12), Qt::AlignCenter, QString::number(cm));
            }
        }
    }

private:
    Qt::Orientation fOrientacio;
};

QIcon IconaColorCombo(int parNumero)
{
    QPixmap px(16, 12);
    px.fill(ColorRTF16(parNumero));
    QPainter p(&px);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 11);
    return QIcon(px);
}

// The line-spacing pictures: lines drawn at the spacing of each item.
QIcon IconaInterlineat(int parIndex)
{
    QPixmap px(16, 11);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setPen(Qt::black);
    const int pas = 2 + parIndex / 2;
    for (int y = 1; y < 11; y += pas)
        p.drawLine(1, y, 14, y);
    return QIcon(px);
}

QIcon IconaText(const QString& parText, const QFont& parFont)
{
    QPixmap px(18, 18);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setFont(parFont);
    p.setPen(Qt::black);
    p.drawText(px.rect(), Qt::AlignCenter, parText);
    return QIcon(px);
}

}  // namespace

// ---- Helpers ----

tZ72CampConstructorRTF DesglossaExpressioConstructorRTF(const QString& parExpressio)
{
    tZ72CampConstructorRTF r;
    const QString tot = parExpressio.trimmed();
    if (tot.isEmpty())
        return r;
    bool ok = false;
    const int amplada = qMax(0, tot.left(4).trimmed().toInt(&ok));
    QString resta = tot.mid(4).trimmed();
    int preguntes = 0;
    while (preguntes < 2 && resta.startsWith(u'?')) {
        ++preguntes;
        resta = resta.mid(1).trimmed();
    }
    const QString expressio = resta;
    QString mostra = expressio;
    if (mostra.size() + preguntes < amplada) {
        if (!mostra.isEmpty())
            mostra += u' ';
        while (mostra.size() + preguntes < amplada)
            mostra += u'X';
    } else if (mostra.size() + preguntes > amplada) {
        mostra = mostra.left(qMax(0, amplada - preguntes));
    }
    mostra += QString(preguntes, u'?');
    r.Preguntes = preguntes;
    r.Text = mostra.trimmed();
    r.Nom = QStringLiteral("%1").arg(mostra.size(), 4, 10, QLatin1Char('0')) + expressio + QString(preguntes, u'?');
    return r;
}

int PapelDeMidaRTF(int parAmpladaMm, int parAlcadaMm, bool parApaisada)
{
    const auto es = [&](int curt, int llarg) {
        return parApaisada ? parAmpladaMm == llarg && parAlcadaMm == curt : parAmpladaMm == curt && parAlcadaMm == llarg;
    };
    if (es(210, 297))
        return 1;
    if (es(216, 279))
        return 2;
    return 0;
}

bool EsEnllacObrible(const QString& parAdreca)
{
    const QUrl url(parAdreca.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    return esquema == QLatin1String("http") || esquema == QLatin1String("https");
}

bool TeMembreteRTF(const tZ72DocumentRTF& parDocument)
{
    return tLLRTF::TeMembrete(parDocument);
}

std::function<QByteArray(const QString&)> TLLRTFGeneradorBarraBotons::OnDonaStreamLlistatMaster;
std::function<bool(const QUrl&)> TLLRTFGeneradorBarraBotons::OnObreEnllac;

void TLLRTFGeneradorBarraBotons::MarcaCanviat()
{
    RTFHaCanviat = true;
    emit DocumentModificat();
}

// ---- Construction ----

TLLRTFGeneradorBarraBotons::TLLRTFGeneradorBarraBotons(QWidget* aOwner) : QFrame(aOwner)
{
    setObjectName(QStringLiteral("LLRTFGeneradorBarraBotons"));
    resize(1010, 78);
    setFixedHeight(78);
    ConstrueixBotons();
    CarregaImatges();
}

TLLRTFGeneradorBarraBotons::~TLLRTFGeneradorBarraBotons()
{
    for (const auto& c : fConnexions)
        QObject::disconnect(c);
    if (fEditorRTF != nullptr) {
        fEditorRTF->removeEventFilter(this);
        fEditorRTF->viewport()->removeEventFilter(this);
    }
}

void TLLRTFGeneradorBarraBotons::ConstrueixBotons()
{
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    WPToolPanel = new QWidget(this);
    WPToolPanel->setObjectName(QStringLiteral("WPToolPanel"));
    WPToolPanel->setAutoFillBackground(true);
    WPToolPanel->setStyleSheet(QStringLiteral(
        "QWidget#WPToolPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #f0f0f0); }"));
    principal->addWidget(WPToolPanel);
    auto* files = new QVBoxLayout(WPToolPanel);
    files->setContentsMargins(2, 5, 2, 2);
    files->setSpacing(3);
    auto* fila1 = new QHBoxLayout;
    fila1->setSpacing(1);
    auto* fila2 = new QHBoxLayout;
    fila2->setSpacing(1);

    int hint = kPrimerHint;
    const auto boto = [&](QToolButton*& b, const char* nom, int mida, bool pla) {
        b = new QToolButton(WPToolPanel);
        b->setObjectName(QLatin1String(nom));
        b->setFixedSize(mida, mida);
        b->setIconSize(QSize(mida - 8, mida - 8));
        b->setAutoRaise(pla);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(T(hint++, nom + 4));
        return b;
    };
    const auto fila1Boto = [&](QToolButton*& b, const char* nom, bool marcable) {
        boto(b, nom, 27, true);
        b->setCheckable(marcable);
        fila1->addWidget(b);
    };
    const auto combo = [&](QComboBox* c, const char* nom, int ample) {
        c->setObjectName(QLatin1String(nom));
        c->setFocusPolicy(Qt::NoFocus);
        c->setFixedHeight(24);
        if (ample > 0)
            c->setFixedWidth(ample);
        c->setToolTip(T(hint++, nom + 5));
        fila1->addWidget(c);
    };

    ComboFontName = new QFontComboBox(WPToolPanel);
    combo(ComboFontName, "ComboFontName", 0);
    ComboFontName->setMinimumWidth(140);
    ComboFontName->setMaximumWidth(302);
    ComboFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboFontSize = new QComboBox(WPToolPanel);
    for (int i = 6; i <= 72; ++i)
        ComboFontSize->addItem(QStringLiteral(" %1").arg(i));
    combo(ComboFontSize, "ComboFontSize", 52);
    fila1Boto(BotoNEGRETA, "BotoNEGRETA", true);
    fila1Boto(BotoCURSIVA, "BotoCURSIVA", true);
    fila1Boto(BotoSUBRATLLAT, "BotoSUBRATLLAT", true);
    fila1Boto(BotoTATXAT, "BotoTATXAT", true);
    fila1Boto(BotoSUPERINDEX, "BotoSUPERINDEX", true);
    fila1Boto(BotoSUBINDEX, "BotoSUBINDEX", true);
    const auto colors = [&](QComboBox*& c, const char* nom) {
        c = new QComboBox(WPToolPanel);
        for (int i = 0; i < 16; ++i)
            c->addItem(IconaColorCombo(i), QString::number(i));
        c->setCurrentIndex(0);
        combo(c, nom, 54);
    };
    colors(ComboFontColor, "ComboFontColor");
    colors(ComboFonsColor, "ComboFonsColor");
    fila1->addSpacing(4);
    fila1Boto(BotoESQUERRA, "BotoESQUERRA", true);
    fila1Boto(BotoCENTRE, "BotoCENTRE", true);
    fila1Boto(BotoDRETA, "BotoDRETA", true);
    fila1Boto(BotoJUSTIFICAR, "BotoJUSTIFICAR", true);
    BotoESQUERRA->setChecked(true);
    for (QToolButton* b : {BotoESQUERRA, BotoCENTRE, BotoDRETA, BotoJUSTIFICAR})
        b->setAutoExclusive(true);
    fila1Boto(BotoPUNTS, "BotoPUNTS", true);
    fila1Boto(BotoNUMEROS, "BotoNUMEROS", true);
    fila1Boto(BotoNOIDENTAR, "BotoNOIDENTAR", false);
    fila1Boto(BotoIDENTAR, "BotoIDENTAR", false);
    ComboInterlineat = new QComboBox(WPToolPanel);
    const QStringList interlineats{QStringLiteral("1"), QStringLiteral("1,25"), QStringLiteral("1,5"),
                                   QStringLiteral("1,75"), QStringLiteral("2")};
    for (int i = 0; i < interlineats.size(); ++i)
        ComboInterlineat->addItem(IconaInterlineat(i), interlineats.at(i));
    combo(ComboInterlineat, "ComboInterlineat", 66);
    colors(ComboParFonsColor, "ComboParFonsColor");
    fila1Boto(BotoBORDERS, "BotoBORDERS", false);
    fila1Boto(BotoLINK, "BotoLINK", true);
    fila1->addStretch(1);

    // Second row.
    const auto fila2Boto = [&](QToolButton*& b, const char* nom) {
        boto(b, nom, 34, false);
        fila2->addWidget(b);
        fSegonaFila << b;
    };
    BotoF2 = new tZ72SpeedButton(WPToolPanel);
    BotoF2->setObjectName(QStringLiteral("BotoF2"));
    BotoF2->SetTipusImatge(tboto_F2_Corrector);
    BotoF2->SetTipusBoto(tZ72TSB_F2);
    BotoF2->setFixedSize(34, 34);
    BotoF2->setFocusPolicy(Qt::NoFocus);
    BotoF2->setToolTip(T(hint++, "Ortografía"));
    fila2->addWidget(BotoF2);
    fSegonaFila << BotoF2;
    BotoAJUDA = new tZ72SpeedButton(WPToolPanel);
    BotoAJUDA->setObjectName(QStringLiteral("BotoAJUDA"));
    BotoAJUDA->SetTipusImatge(tBoto_F1);
    BotoAJUDA->SetTipusBoto(tZ72TSB_F1);
    BotoAJUDA->SetTenirEnComptaAccelerador(false);
    BotoAJUDA->setFixedSize(34, 34);
    BotoAJUDA->setFocusPolicy(Qt::NoFocus);
    fila2->addWidget(BotoAJUDA);
    fSegonaFila << BotoAJUDA;
    fila2->addSpacing(6);
    fila2Boto(BotoBUSCAR, "BotoBUSCAR");
    fila2Boto(BotoSUBSTITUIR, "BotoSUBSTITUIR");
    fila2Boto(BotoCORTAR, "BotoCORTAR");
    fila2Boto(BotoCOPIAR, "BotoCOPIAR");
    fila2Boto(BotoPEGAR, "BotoPEGAR");
    fila2Boto(BotoUNDO, "BotoUNDO");
    fila2->addSpacing(6);
    fila2Boto(BotoPAGINA, "BotoPAGINA");
    fila2Boto(BotoMEMBRETE, "BotoMEMBRETE");
    BotoMEMBRETE->setToolTip(TextIdiomaOReserva(5045, QStringLiteral("Membrete")).remove(u'|').trimmed());
    fila2Boto(BotoCAMPOS, "BotoCAMPOS");
    fila2Boto(BotoGRAFICO, "BotoGRAFICO");
    fila2Boto(BotoTABLA, "BotoTABLA");
    fila2Boto(BotoUNIR, "BotoUNIR");
    fila2Boto(BotoPARTIR, "BotoPARTIR");
    fila2->addSpacing(6);
    fila2Boto(BotoANTERIOR, "BotoANTERIOR");
    fila2Boto(BotoSEGUENT, "BotoSEGUENT");
    fila2Boto(BotoSENCER, "BotoSENCER");
    fila2Boto(BotoLINIA, "BotoLINIA");
    fila2Boto(BotoREAL, "BotoREAL");
    fila2Boto(BotoZOOMIN, "BotoZOOMIN");
    fila2Boto(BotoZOOMOUT, "BotoZOOMOUT");
    BotoLINIA->setCheckable(true);
    BotoREAL->setCheckable(true);
    BotoLINIA->setChecked(true);
    fila2->addStretch(1);

    LiniaHoritzontal = new QFrame(WPToolPanel);
    LiniaHoritzontal->setObjectName(QStringLiteral("LiniaHoritzontal"));
    LiniaHoritzontal->setFixedHeight(1);
    LiniaHoritzontal->setStyleSheet(QStringLiteral("background: #a0a0a0;"));
    fSegonaFila << LiniaHoritzontal;
    files->addLayout(fila1);
    files->addWidget(LiniaHoritzontal);
    files->addLayout(fila2);
    files->addStretch(1);

    for (QToolButton* b : {BotoCORTAR, BotoCOPIAR, BotoPEGAR, BotoUNDO, BotoUNIR, BotoPARTIR})
        b->setEnabled(false);

    // Handlers.
    connect(BotoTABLA, &QToolButton::clicked, this, [this] { BotoTABLAClick(); });
    connect(BotoGRAFICO, &QToolButton::clicked, this, [this] { BotoGRAFICOClick(); });
    connect(BotoCAMPOS, &QToolButton::clicked, this, [this] { BotoCAMPOSClick(); });
    connect(BotoPAGINA, &QToolButton::clicked, this, [this] { BotoPAGINAClick(); });
    connect(BotoZOOMOUT, &QToolButton::clicked, this, [this] { BotoZOOMOUTClick(); });
    connect(BotoZOOMIN, &QToolButton::clicked, this, [this] { BotoZOOMINClick(); });
    connect(BotoSENCER, &QToolButton::clicked, this, [this] { BotoSENCERClick(); });
    connect(BotoLINIA, &QToolButton::clicked, this, [this] { BotoLINIAClick(); });
    connect(BotoREAL, &QToolButton::clicked, this, [this] { BotoREALClick(); });
    connect(BotoF2, &QToolButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoBORDERS, &QToolButton::clicked, this, [this] { BotoBORDERSClick(); });
    connect(ComboInterlineat, &QComboBox::activated, this, [this] { ComboInterlineatClick(); });
    connect(BotoLINK, &QToolButton::clicked, this, [this] { BotoLINKClick(); });
    connect(BotoMEMBRETE, &QToolButton::clicked, this, [this] { BotoMEMBRETEClick(); });

    // The component's own actions.
    const auto accio = [this](QToolButton* b, std::function<void(tZ72EditorRTF*)> f) {
        connect(b, &QToolButton::clicked, this, [this, f] {
            if (fEditorRTF == nullptr)
                return;
            f(fEditorRTF);
            AcabaAccio();
        });
    };
    accio(BotoBUSCAR, [this](tZ72EditorRTF*) { Cerca(false); });
    accio(BotoSUBSTITUIR, [this](tZ72EditorRTF*) { Cerca(true); });
    accio(BotoCORTAR, [](tZ72EditorRTF* e) { e->cut(); });
    accio(BotoCOPIAR, [](tZ72EditorRTF* e) { e->copy(); });
    accio(BotoPEGAR, [](tZ72EditorRTF* e) { e->paste(); });
    accio(BotoUNDO, [](tZ72EditorRTF* e) { e->undo(); });
    accio(BotoUNIR, [](tZ72EditorRTF* e) {
        QTextCursor c = e->textCursor();
        if (QTextTable* t = c.currentTable())
            t->mergeCells(c);
    });
    accio(BotoPARTIR, [](tZ72EditorRTF* e) {
        QTextCursor c = e->textCursor();
        if (QTextTable* t = c.currentTable()) {
            const QTextTableCell cel = t->cellAt(c);
            if (cel.rowSpan() > 1 || cel.columnSpan() > 1)
                t->splitCell(cel.row(), cel.column(), 1, 1);
            else
                t->insertColumns(cel.column() + 1, 1);
        }
    });
    accio(BotoANTERIOR, [this](tZ72EditorRTF*) { SeguentPagina(-1); });
    accio(BotoSEGUENT, [this](tZ72EditorRTF*) { SeguentPagina(1); });
    accio(BotoNOIDENTAR, [this](tZ72EditorRTF*) { Sagnia(-1); });
    accio(BotoIDENTAR, [this](tZ72EditorRTF*) { Sagnia(1); });
    accio(BotoNUMEROS, [this](tZ72EditorRTF*) { Llista(QTextListFormat::ListDecimal); });
    accio(BotoPUNTS, [this](tZ72EditorRTF*) { Llista(QTextListFormat::ListDisc); });
    const auto alinea = [accio](QToolButton* b, Qt::Alignment a) {
        accio(b, [a](tZ72EditorRTF* e) { e->setAlignment(a); });
    };
    alinea(BotoESQUERRA, Qt::AlignLeft | Qt::AlignAbsolute);
    alinea(BotoCENTRE, Qt::AlignHCenter);
    alinea(BotoDRETA, Qt::AlignRight | Qt::AlignAbsolute);
    alinea(BotoJUSTIFICAR, Qt::AlignJustify);
    accio(BotoNEGRETA, [this](tZ72EditorRTF*) {
        const bool b = BotoNEGRETA->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) { f.setFontWeight(b ? QFont::Bold : QFont::Normal); });
    });
    accio(BotoCURSIVA, [this](tZ72EditorRTF*) {
        const bool b = BotoCURSIVA->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) { f.setFontItalic(b); });
    });
    accio(BotoSUBRATLLAT, [this](tZ72EditorRTF*) {
        const bool b = BotoSUBRATLLAT->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) { f.setFontUnderline(b); });
    });
    accio(BotoTATXAT, [this](tZ72EditorRTF*) {
        const bool b = BotoTATXAT->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) { f.setFontStrikeOut(b); });
    });
    accio(BotoSUPERINDEX, [this](tZ72EditorRTF*) {
        const bool b = BotoSUPERINDEX->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) {
            f.setVerticalAlignment(b ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        });
    });
    accio(BotoSUBINDEX, [this](tZ72EditorRTF*) {
        const bool b = BotoSUBINDEX->isChecked();
        PosaFormatCaracter([b](QTextCharFormat& f) {
            f.setVerticalAlignment(b ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        });
    });
    connect(ComboFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (fEditorRTF == nullptr || ComboFontName->signalsBlocked())
            return;
        const QString familia = f.family();
        PosaFormatCaracter([familia](QTextCharFormat& cf) { cf.setFontFamilies({familia}); });
        AcabaAccio();
    });
    connect(ComboFontSize, &QComboBox::activated, this, [this](int i) {
        const double mida = 6 + i;
        PosaFormatCaracter([mida](QTextCharFormat& cf) { cf.setFontPointSize(mida); });
        AcabaAccio();
    });
    connect(ComboFontColor, &QComboBox::activated, this, [this](int i) {
        const QColor c = ColorRTF16(i);
        PosaFormatCaracter([c](QTextCharFormat& cf) { cf.setForeground(c); });
        AcabaAccio();
    });
    connect(ComboFonsColor, &QComboBox::activated, this, [this](int i) {
        const QColor c = ColorRTF16(i);
        PosaFormatCaracter([c, i](QTextCharFormat& cf) {
            // The first entry takes the background away.
            if (i == 0)
                cf.setBackground(Qt::NoBrush);
            else
                cf.setBackground(c);
        });
        AcabaAccio();
    });
    connect(ComboParFonsColor, &QComboBox::activated, this, [this](int i) {
        if (fEditorRTF == nullptr)
            return;
        QTextCursor c = fEditorRTF->textCursor();
        QTextBlockFormat f;
        if (i == 0)
            f.setBackground(Qt::NoBrush);
        else
            f.setBackground(ColorRTF16(i));
        c.mergeBlockFormat(f);
        AcabaAccio();
    });
}

void TLLRTFGeneradorBarraBotons::CarregaImatges()
{
    const auto posa = [](QToolButton* b, const char* nom) { b->setIcon(QIcon(CarregaBitmapRecurs(QLatin1String(nom)))); };
    posa(BotoPAGINA, "AJUSTAR_PAGINA");
    posa(BotoMEMBRETE, "BOTOMEMBRETE");
    posa(BotoCAMPOS, "TEXTO");
    posa(BotoGRAFICO, "IMAGEN");
    posa(BotoTABLA, "RTF_TAULA");
    posa(BotoUNIR, "RTF_UNIRCELDA");
    posa(BotoPARTIR, "RTF_DIV_CELDAS");
    // The pictures show what the buttons do: a plus to zoom in, a minus to zoom out.
    posa(BotoZOOMIN, "BOTO_PREVIEW_FGRAN");
    posa(BotoZOOMOUT, "BOTO_PREVIEW_FPETIT");
    posa(BotoSENCER, "BOTO_PREVIEW_PLANA");
    posa(BotoLINIA, "BOTO_PREVIEW_AMPLADA");
    posa(BotoREAL, "BOTO_PREVIEW_REAL");
    posa(BotoBUSCAR, "IMATGE_BUSCAR");
    posa(BotoSUBSTITUIR, "BOTO_SUBSTITUIR");
    posa(BotoCORTAR, "BOTO_CORTAR");
    posa(BotoCOPIAR, "BOTO_COPIAR");
    posa(BotoPEGAR, "BOTO_PEGAR");
    posa(BotoUNDO, "BOTO_INI_CANC_CAMP");
    posa(BotoANTERIOR, "BOTOANTERIOR");
    posa(BotoSEGUENT, "BOTOSIGUIENTE");
    posa(BotoBORDERS, "RTF_BORDERS");
    posa(BotoLINK, "RTF_LINK");
    // The formatting buttons of the first row.
    posa(BotoESQUERRA, "RTF_ESQUERRA");
    posa(BotoCENTRE, "RTF_CENTRE");
    posa(BotoDRETA, "RTF_DRETA");
    posa(BotoJUSTIFICAR, "RTF_JUSTIFICAR");
    posa(BotoIDENTAR, "RTF_IDENTAR");
    posa(BotoNOIDENTAR, "RTF_NOIDENTAR");
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    BotoNEGRETA->setIcon(IconaText(QStringLiteral("N"), f));
    f.setBold(false);
    f.setItalic(true);
    BotoCURSIVA->setIcon(IconaText(QStringLiteral("K"), f));
    f.setItalic(false);
    f.setUnderline(true);
    BotoSUBRATLLAT->setIcon(IconaText(QStringLiteral("S"), f));
    f.setUnderline(false);
    f.setStrikeOut(true);
    BotoTATXAT->setIcon(IconaText(QStringLiteral("abc"), f));
    f.setStrikeOut(false);
    f.setPixelSize(11);
    BotoSUPERINDEX->setIcon(IconaText(QStringLiteral("x\u00b2"), f));
    BotoSUBINDEX->setIcon(IconaText(QStringLiteral("x\u2082"), f));
    BotoPUNTS->setIcon(IconaText(QStringLiteral("\u2022\u2261"), f));
    BotoNUMEROS->setIcon(IconaText(QStringLiteral("1\u2261"), f));
}

// ---- Attaching ----

void TLLRTFGeneradorBarraBotons::SetNomesUnaLinea(bool parValor)
{
    fNomesUnaLinea = parValor;
    setFixedHeight(parValor ? 36 : 78);
    for (QWidget* w : fSegonaFila)
        w->setVisible(!parValor);
}

void TLLRTFGeneradorBarraBotons::SetEditorRTF(tZ72EditorRTF* parEditor)
{
    for (const auto& c : fConnexions)
        QObject::disconnect(c);
    fConnexions.clear();
    if (fEditorRTF != nullptr) {
        fEditorRTF->removeEventFilter(this);
        fEditorRTF->viewport()->removeEventFilter(this);
    }
    fEditorRTF = parEditor;
    if (fEditorRTF == nullptr)
        return;
    tZ72EditorRTF* e = fEditorRTF;
    fConnexions << connect(e, &QTextEdit::currentCharFormatChanged, this, [this] { ActualitzaFormat(); });
    fConnexions << connect(e, &QTextEdit::cursorPositionChanged, this, [this] {
        ActualitzaFormat();
        ActualitzaBotonsEdicio();
    });
    fConnexions << connect(e, &QTextEdit::textChanged, this, [this] {
        if (fEditorRTF != nullptr && fEditorRTF->document()->isModified())
            MarcaCanviat();
    });
    fConnexions << connect(e, &QTextEdit::copyAvailable, this, [this] { ActualitzaBotonsEdicio(); });
    fConnexions << connect(e, &QTextEdit::undoAvailable, this, [this] { ActualitzaBotonsEdicio(); });
    fConnexions << connect(e, &QTextEdit::selectionChanged, this, [this] { ActualitzaBotonsEdicio(); });
    fConnexions << connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ActualitzaBotonsEdicio(); });
    fConnexions << connect(e, &QObject::destroyed, this, [this] {
        fEditorRTF = nullptr;
        fConnexions.clear();
    });
    e->installEventFilter(this);
    e->viewport()->installEventFilter(this);
    e->viewport()->setMouseTracking(true);
    e->setTabChangesFocus(false);
    if (fCarpeta.isEmpty())
        fCarpeta = LocalPath(QStringLiteral("C:\\TOVRANE\\"));
    CreaRegles();
    if (!fNomesUnaLinea && BotoLINIA->isChecked())
        AjustaAmplada();
    ActualitzaFormat();
    ActualitzaBotonsEdicio();
}

void TLLRTFGeneradorBarraBotons::CreaRegles()
{
    if (fEditorRTF == nullptr || fEditorRTF->parentWidget() == nullptr)
        return;
    const bool h = Regles == ssHorizontal || Regles == ssBoth;
    const bool v = Regles == ssVertical || Regles == ssBoth;
    if (!h && !v)
        return;
    QWidget* pare = fEditorRTF->parentWidget();
    auto* grid = qobject_cast<QGridLayout*>(pare->layout());
    if (grid == nullptr || grid->indexOf(fEditorRTF) < 0) {
        // The editor takes a grid of its own inside its place: rulers above and to the left.
        auto* contenidor = new QWidget(pare);
        contenidor->setObjectName(QStringLiteral("ContenidorRegles"));
        if (QLayout* l = pare->layout(); l != nullptr && l->indexOf(fEditorRTF) >= 0)
            delete l->replaceWidget(fEditorRTF, contenidor);
        else
            contenidor->setGeometry(fEditorRTF->geometry());
        grid = new QGridLayout(contenidor);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        fEditorRTF->setParent(contenidor);
        grid->addWidget(fEditorRTF, 1, 1);
        fEditorRTF->show();
        contenidor->show();
    }
    if (h && HorizontalRuler == nullptr) {
        auto* r = new tRegla(Qt::Horizontal, grid->parentWidget());
        r->setObjectName(QStringLiteral("HorizontalRuler"));
        HorizontalRuler = r;
        grid->addWidget(r, 0, 1);
    }
    if (v && VerticalRuler == nullptr) {
        auto* r = new tRegla(Qt::Vertical, grid->parentWidget());
        r->setObjectName(QStringLiteral("VerticalRuler"));
        VerticalRuler = r;
        grid->addWidget(r, 1, 0);
    }
    for (QWidget* w : {HorizontalRuler, VerticalRuler})
        if (auto* r = static_cast<tRegla*>(w)) {
            r->Editor = fEditorRTF;
            r->show();
            r->update();
        }
    const auto repinta = [this] {
        for (QWidget* w : {HorizontalRuler, VerticalRuler})
            if (w != nullptr)
                w->update();
    };
    fConnexions << connect(fEditorRTF->horizontalScrollBar(), &QScrollBar::valueChanged, this, repinta);
    fConnexions << connect(fEditorRTF->verticalScrollBar(), &QScrollBar::valueChanged, this, repinta);
}

void TLLRTFGeneradorBarraBotons::AcabaAccio()
{
    if (fEditorRTF != nullptr && fEditorRTF->isEnabled() && fEditorRTF->isVisible())
        fEditorRTF->setFocus();
    ActualitzaFormat();
}

void TLLRTFGeneradorBarraBotons::PosaFormatCaracter(const std::function<void(QTextCharFormat&)>& parCanvi)
{
    if (fEditorRTF == nullptr)
        return;
    QTextCharFormat f;
    parCanvi(f);
    fEditorRTF->mergeCurrentCharFormat(f);
}

void TLLRTFGeneradorBarraBotons::ActualitzaFormat()
{
    if (fEditorRTF == nullptr)
        return;
    const QTextCharFormat f = fEditorRTF->currentCharFormat();
    BotoNEGRETA->setChecked(f.fontWeight() >= QFont::Bold);
    BotoCURSIVA->setChecked(f.fontItalic());
    BotoSUBRATLLAT->setChecked(f.fontUnderline());
    BotoTATXAT->setChecked(f.fontStrikeOut());
    BotoSUPERINDEX->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    BotoSUBINDEX->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const QString familia = f.fontFamilies().toStringList().value(0);
    if (!familia.isEmpty()) {
        const QSignalBlocker b(ComboFontName);
        ComboFontName->setCurrentFont(QFont(familia));
    }
    const int mida = qRound(f.fontPointSize() > 0 ? f.fontPointSize() : fEditorRTF->document()->defaultFont().pointSizeF());
    if (mida >= 6 && mida <= 72)
        ComboFontSize->setCurrentIndex(mida - 6);
    const QTextCursor c = fEditorRTF->textCursor();
    const QTextBlockFormat bf = c.blockFormat();
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    (a.testFlag(Qt::AlignHCenter)   ? BotoCENTRE
     : a.testFlag(Qt::AlignJustify) ? BotoJUSTIFICAR
     : a.testFlag(Qt::AlignRight)   ? BotoDRETA
                                    : BotoESQUERRA)
        ->setChecked(true);
    const QTextList* l = c.currentList();
    BotoNUMEROS->setChecked(l != nullptr && l->format().style() == QTextListFormat::ListDecimal);
    BotoPUNTS->setChecked(l != nullptr && l->format().style() == QTextListFormat::ListDisc);
    // Line spacing: 300, 360, 420 or 480 twips per line pick their item, anything else single.
    int interlineat = 0;
    if (bf.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        interlineat = qRound(bf.lineHeight() * 240 / 100);
    int item = 0;
    for (int i = 1; i < 5; ++i)
        if (kInterlineats[i] == interlineat)
            item = i;
    ComboInterlineat->setCurrentIndex(item);
}

void TLLRTFGeneradorBarraBotons::ActualitzaBotonsEdicio()
{
    if (fEditorRTF == nullptr)
        return;
    const QTextCursor c = fEditorRTF->textCursor();
    const bool lectura = fEditorRTF->isReadOnly();
    BotoCORTAR->setEnabled(!lectura && c.hasSelection());
    BotoCOPIAR->setEnabled(c.hasSelection());
    BotoPEGAR->setEnabled(!lectura && fEditorRTF->canPaste());
    BotoUNDO->setEnabled(!lectura && fEditorRTF->document()->isUndoAvailable());
    const QTextTable* t = c.currentTable();
    BotoUNIR->setEnabled(!lectura && t != nullptr && c.hasComplexSelection());
    bool partible = false;
    if (t != nullptr) {
        const QTextTableCell cel = t->cellAt(c);
        partible = cel.isValid();
    }
    BotoPARTIR->setEnabled(!lectura && partible);
}

void TLLRTFGeneradorBarraBotons::Llista(int parEstil)
{
    QTextCursor c = fEditorRTF->textCursor();
    c.beginEditBlock();
    if (QTextList* l = c.currentList(); l != nullptr && l->format().style() == parEstil) {
        // The same button again takes the paragraph out of the list.
        l->remove(c.block());
        QTextBlockFormat bf = c.blockFormat();
        bf.setIndent(0);
        c.setBlockFormat(bf);
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::Style(parEstil));
        lf.setIndent(1);
        c.createList(lf);
    }
    c.endEditBlock();
}

void TLLRTFGeneradorBarraBotons::Sagnia(int parPas)
{
    QTextCursor c = fEditorRTF->textCursor();
    QTextBlockFormat bf = c.blockFormat();
    // Half a centimetre a step (283 twips).
    bf.setLeftMargin(qMax(0.0, bf.leftMargin() + parPas * tZ72DocumentRTF::TwipsAUnitats(283)));
    c.setBlockFormat(bf);
}

void TLLRTFGeneradorBarraBotons::Cerca(bool parSubstitueix)
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, T(kTextCaption, " Diseño de Textos"), T(kTextCercar, "Buscar"),
                                               QLineEdit::Normal, fEditorRTF->textCursor().selectedText(), &ok);
    if (!ok || text.isEmpty())
        return;
    if (!parSubstitueix) {
        if (!fEditorRTF->find(text)) {
            fEditorRTF->moveCursor(QTextCursor::Start);
            fEditorRTF->find(text);
        }
        return;
    }
    const QString nou = QInputDialog::getText(this, T(kTextCaption, " Diseño de Textos"),
                                              T(kTextSubstituirPer, "Reemplazar por"), QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    QTextCursor c(fEditorRTF->document());
    c.beginEditBlock();
    QTextCursor trobat = fEditorRTF->document()->find(text, 0);
    while (!trobat.isNull()) {
        trobat.insertText(nou);
        trobat = fEditorRTF->document()->find(text, trobat.position());
    }
    c.endEditBlock();
}
