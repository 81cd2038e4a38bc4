#include "KD.Operacions.Magatzem.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.HintAPreview.ObreDocument.h"
#include "KD.Operacions.Vendes.Accions.h"
#include "KD.Operacions.Vendes.Navegacio.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "KD.Tractaments.Articles.KDTCEQ.h"
#include "KD.Operacions.ReixaStock.h"
#include "KD.Informes.Magatzem.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QMimeData>
#include <QSet>
#include <QShortcut>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

TKDALIR* KDALIR = nullptr;

namespace {

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
dal::Connection& Connexio() { return Principal()->ConnexioEmpresa(); }

bool EsArticle(const QString& c) { return !c.trimmed().isEmpty() && c.trimmed() != QLatin1String("0"); }

bool TeAcces(int parDret) { return NivellAccesOperacio(parDret) != AcNingun; }

constexpr int kOperacioArticles = 21016;
constexpr int kOperacioCorrespondencia = 1044;

// The grid as the pending stock reads it.
using ReixaStock = tKDReixaStockTaula;

QString TitolItem(int parItem, bool parRecompte, bool parTraspas)
{
    switch (parItem) {
    case itCodi: return QStringLiteral("Código");
    case itDescripcio: return QStringLiteral("Descripción");
    case itRefProv: return QStringLiteral("Ref. proveedor");
    case itNumFab: return QStringLiteral("Nº fabricación");
    case itConfig12: return QStringLiteral("Variables");
    case itFechDoc: return QStringLiteral("Fecha");
    case itMagatzem: return QStringLiteral("Alm.");
    case itCaixes: return QStringLiteral("Cajas");
    case itConfig1: return QStringLiteral("Variable 1");
    case itConfig2: return QStringLiteral("Variable 2");
    case itPartida: return QStringLiteral("Partida");
    case itDataPartida: return QStringLiteral("Fecha part.");
    case itUbicacio: return QStringLiteral("Ubic.");
    case itExIni: return QStringLiteral("Existencias");
    case itMagInicial: return QStringLiteral("Alm. origen");
    case itMagFinal: return QStringLiteral("Alm. destino");
    case itQuantitat:
        return parTraspas ? QStringLiteral("Cantidad a traspasar")
                          : (parRecompte ? QStringLiteral("Existencia contada") : QStringLiteral("Cantidad"));
    default: return QString();
    }
}

// A button's caption from the language texts: "caption|hint", the hint when the caption is empty.
QString TextBoto(int parId, const QString& parDefecte)
{
    const QString t = parId > 0 ? TextIdiomaOReserva(parId, parDefecte) : parDefecte;
    const qsizetype barra = t.indexOf(u'|');
    if (barra < 0)
        return t;
    const QString caption = t.left(barra).trimmed();
    return caption.isEmpty() ? t.mid(barra + 1).trimmed() : caption;
}

QString MimeLinies() { return tZ72Clipboard::TipusMime(kdvecl::NomFormatKDALIR); }

bool ItemEditable(int parItem)
{
    switch (parItem) {
    case itRefProv: case itBuida: case itUbicacio: case itExIni: case itPreu: case itUsuari: case itDescOrig:
        return false;
    default: return true;
    }
}

}  // namespace

TKDALIR::TKDALIR(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDALIR"));
    setWindowTitle(QStringLiteral("Movimientos de Almacén"));
    setMinimumSize(760, 440);
    setStyleSheet(QStringLiteral("QFrame#Capcalera { border: 2px solid rgb(128,0,128); } "
                                 "QLabel#TitolFitxer2 { color: rgb(128,0,128); font-weight: bold; }"));
    auto* principal = new QVBoxLayout(this);
    auto* capcalera = new QFrame(this);
    capcalera->setObjectName(QStringLiteral("Capcalera"));
    auto* gc = new QGridLayout(capcalera);
    const auto etiqueta = [&](const QString& t, int f, int c) {
        auto* l = new QLabel(t, capcalera);
        gc->addWidget(l, f, c);
        return l;
    };
    const auto edit = [&](const char* nom, int longitud, int f, int c) {
        auto* e = new QLineEdit(capcalera);
        e->setObjectName(QLatin1String(nom));
        e->setMaxLength(longitud);
        e->setMaximumWidth(120);
        gc->addWidget(e, f, c);
        e->installEventFilter(this);
        return e;
    };
    etiqueta(QStringLiteral("Número del movimiento"), 0, 0);
    Codi = edit("Codi", 6, 0, 1);
    etiqueta(QStringLiteral("Fecha del Movimiento"), 1, 0);
    Data = edit("Data", 10, 1, 1);
    etiqueta(QStringLiteral("Tipo de movimiento"), 0, 2);
    ComboTipusMoviment = new QComboBox(capcalera);
    ComboTipusMoviment->setObjectName(QStringLiteral("ComboTipusMoviment"));
    ComboTipusMoviment->installEventFilter(this);
    gc->addWidget(ComboTipusMoviment, 0, 3);
    LMagatzem = etiqueta(QStringLiteral("Número de almacén"), 1, 2);
    Magatzem = edit("Magatzem", 2, 1, 3);
    auto* titol = new QLabel(QStringLiteral("Movimiento"), capcalera);
    titol->setObjectName(QStringLiteral("TitolFitxer"));
    gc->addWidget(titol, 0, 4, Qt::AlignRight);
    auto* titol2 = new QLabel(QStringLiteral("de Almacén"), capcalera);
    titol2->setObjectName(QStringLiteral("TitolFitxer2"));
    gc->addWidget(titol2, 1, 4, Qt::AlignRight);
    gc->setColumnStretch(4, 1);
    principal->addWidget(capcalera);

    Reixa = new QTableWidget(0, 0, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(128,0,128); }"));
    Reixa->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Reixa->installEventFilter(this);
    Reixa->viewport()->installEventFilter(this);
    auto* delegat = new tKDEditorCellaMoviment(Reixa);
    delegat->OnPropietats = [this](int fila, int columna) { return PropietatsCella(fila, columna); };
    delegat->OnIntro = [this](QWidget* editor) { IntroEditor(editor); };
    Reixa->setItemDelegate(delegat);
    principal->addWidget(Reixa, 1);

    LNomUsuari = new QLabel(this);
    LNomUsuari->setObjectName(QStringLiteral("LNomUsuari"));
    principal->addWidget(LNomUsuari);

    auto* botons = new QHBoxLayout;
    const auto boto = [&](const char* nom, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(nom));
        b->setAutoDefault(false);
        botons->addWidget(b);
        return b;
    };
    BotoAnterior = boto("BotoANTERIOR", QStringLiteral("Anterior"));
    BotoSeguent = boto("BotoSEGUENT", QStringLiteral("Siguiente"));
    BotoLinia = boto("Boto2LinA", QStringLiteral("Añadir línea"));
    BotoDesglossa = boto("Boto2LinB", QStringLiteral("Desglosar escandallo"));
    BotoSituacio = boto("Boto2LinC", QStringLiteral("Situación almacenes"));
    BotoTalles = boto("Boto2LinD", QStringLiteral("Tallas y colores"));
    BotoF2 = boto("BotoF2", QStringLiteral("Enlace (F2)"));
    BotoF3 = boto("BotoF3", QStringLiteral("Buscar (F3)"));
    BotoImprimeix = boto("BotoF4", QStringLiteral("Imprimir (F4)"));
    BotoINS = boto("BotoINS", QStringLiteral("Copiar líneas (Ins)"));
    BotoGrava = boto("BotoFIN", QStringLiteral("Grabar"));
    BotoCancela = boto("BotoINT", QStringLiteral("Cancelar"));
    BotoEsborra = boto("BotoSUP", QStringLiteral("Suprimir (Supr)"));
    principal->addLayout(botons);

    connect(BotoAnterior, &QPushButton::clicked, this, [this] { Mou(tKDMouMoviment::Anterior); });
    connect(BotoSeguent, &QPushButton::clicked, this, [this] { Mou(tKDMouMoviment::Seguent); });
    connect(BotoLinia, &QPushButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(BotoDesglossa, &QPushButton::clicked, this, [this] { Desglossa(); });
    connect(BotoSituacio, &QPushButton::clicked, this, [this] {
        if (fOpcions.MultiMagatzem)
            MostraSituacio();
        else
            EntraTallesColors();
    });
    connect(BotoTalles, &QPushButton::clicked, this, [this] { EntraTallesColors(); });
    connect(BotoF2, &QPushButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF3, &QPushButton::clicked, this, [this] { BotoF3Click(); });
    connect(BotoImprimeix, &QPushButton::clicked, this, [this] {
        if (fEstat == tEstat::Buit)
            ImprimeixMoviment(false, false);
        else
            Imprimeix(false);
    });
    connect(BotoINS, &QPushButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoGrava, &QPushButton::clicked, this, [this] { Grava(); });
    connect(BotoCancela, &QPushButton::clicked, this, [this] { Abandona(); });
    connect(BotoEsborra, &QPushButton::clicked, this, [this] { BotoSUPClick(); });
    // The function keys click their buttons wherever the focus is in the window.
    const auto tecla = [this](Qt::Key k, QPushButton* b) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, b, [b] {
            if (b->isVisible() && b->isEnabled())
                b->click();
        });
    };
    tecla(Qt::Key_F2, BotoF2);
    tecla(Qt::Key_F3, BotoF3);
    tecla(Qt::Key_F4, BotoImprimeix);
    tecla(Qt::Key_Insert, BotoINS);
    // The bar follows the cursor, the selection and the clipboard.
    fConnexionsExternes << connect(qApp, &QApplication::focusChanged, this, [this] { RefrescaBotons(); });
    connect(Reixa, &QTableWidget::itemSelectionChanged, this, [this] { RefrescaBotons(); });
    fConnexionsExternes << connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                                   [this] { RefrescaBotons(); });
    connect(Codi, &QLineEdit::returnPressed, this, [this] { EntraNumero(); });
    connect(Magatzem, &QLineEdit::editingFinished, this, [this] {
        if (Magatzem->text().trimmed().isEmpty())
            Magatzem->setText(QStringLiteral("0"));
        ActualitzaStock();
    });
    connect(ComboTipusMoviment, &QComboBox::currentIndexChanged, this, [this] {
        if (fEstat == tEstat::Buit || fEstat == tEstat::Alta)
            ConfiguraColumnesReixa();
    });
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (fOmplint)
            return;
        ValidaCela(r, c);
    });
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (!fOmplint)
            RefrescaBotons();
        if (fOmplint || anterior < 0 || anterior == fila || anterior >= Reixa->rowCount())
            return;
        if ((fEstat == tEstat::Alta || fEstat == tEstat::Modificant) && !ValidaLinia(anterior)) {
            const QSignalBlocker b(Reixa);
            Reixa->setCurrentCell(anterior, Columna(itCodi));
        }
    });
}

TKDALIR::~TKDALIR()
{
    // The base classes still move the focus while they go: the bar is not there any more.
    for (const QMetaObject::Connection& c : fConnexionsExternes)
        disconnect(c);
    // An open cell editor is laid out once more while the grid goes: the delegate no longer asks here.
    if (auto* d = dynamic_cast<tKDEditorCellaMoviment*>(Reixa->itemDelegate())) {
        d->OnPropietats = nullptr;
        d->OnIntro = nullptr;
    }
    if (KDALIR == this)
        KDALIR = nullptr;
}

void TKDALIR::FormCreate()
{
    TZ72FinestraF::FormCreate();
    fOpcions = tKDOpcionsMoviment::DeLEmpresa(Principal(), false);
    const bool multi = fOpcions.MultiMagatzem;
    Magatzem->setVisible(multi);
    LMagatzem->setVisible(multi);
    OmpleTipusMoviment();
    ConfiguraColumnesReixa();
    Buida();
}

bool TKDALIR::TeBloqueig() const { return LockALM && !LockALM->LockedID().isEmpty(); }

void TKDALIR::OmpleTipusMoviment()
{
    const QSignalBlocker b(ComboTipusMoviment);
    ComboTipusMoviment->clear();
    if (TeAcces(DretRegularitzacions)) {
        ComboTipusMoviment->addItem(QStringLiteral("Regularización"), int(tKDTipusMoviment::Regularitzacio));
        ComboTipusMoviment->addItem(QStringLiteral("Existencias (recuento)"), int(tKDTipusMoviment::Existencia));
    }
    if (fOpcions.MultiMagatzem && TeAcces(DretTraspassos))
        ComboTipusMoviment->addItem(QStringLiteral("Traspaso entre almacenes"), int(tKDTipusMoviment::Traspas));
    ComboTipusMoviment->setCurrentIndex(ComboTipusMoviment->count() > 0 ? 0 : -1);
}

tKDTipusMoviment TKDALIR::Tipus() const
{
    const QVariant v = ComboTipusMoviment->currentData();
    return v.isValid() ? tKDTipusMoviment(v.toInt()) : tKDTipusMoviment::Regularitzacio;
}

void TKDALIR::ConfiguraColumnesReixa()
{
    const QString usuari = fOpcions.Usuari;
    fOpcions = tKDOpcionsMoviment::DeLEmpresa(Principal(), EsTraspas());
    if (!usuari.isEmpty())
        fOpcions.Usuari = usuari;
    const bool recompte = Tipus() == tKDTipusMoviment::Existencia;
    fOmplint = true;
    Reixa->setColumnCount(NumColumnesMoviment(fOpcions.Columnes));
    QStringList titols;
    for (int c = 0; c < Reixa->columnCount(); ++c) {
        const int item = DonaItemColumna(c, fOpcions.Columnes);
        titols << TitolItem(item, recompte, EsTraspas());
        const bool amagada = item == itPreu || item == itUsuari || item == itDescOrig;
        Reixa->setColumnHidden(c, amagada);
    }
    Reixa->setHorizontalHeaderLabels(titols);
    Reixa->horizontalHeader()->setSectionResizeMode(Columna(itDescripcio), QHeaderView::Stretch);
    fOmplint = false;
    // The pending stock's columns.
    const bool traspasMulti = fOpcions.MultiMagatzem && EsTraspas();
    Stocks.ConfiguraColumnes(nullptr, Columna(itCodi), Columna(itCaixes), Columna(itQuantitat),
                             traspasMulti ? Columna(itMagInicial) : Columna(itMagatzem),
                             traspasMulti ? Columna(itMagFinal) : -1, Columna(itPartida), Columna(itFechDoc), -1);
    RefrescaBotons();
}

int TKDALIR::MagatzemCapcalera() const { return fOpcions.MultiMagatzem ? TextAEnter(Magatzem->text()) : 0; }

QDate TKDALIR::DataCapcalera() const
{
    QDate d = QDate::fromString(Data->text().trimmed(), QStringLiteral("dd/MM/yy"));
    if (d.isValid() && d.year() < 1950)
        d = d.addYears(100);
    if (!d.isValid())
        d = QDate::fromString(Data->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d;
}

qint64 TKDALIR::Numero() const { return TextAEnter64(Codi->text()); }

QString TKDALIR::Cella(int parFila, int parItem) const
{
    const int c = Columna(parItem);
    const QTableWidgetItem* i = c >= 0 ? Reixa->item(parFila, c) : nullptr;
    return i ? i->text().trimmed() : QString();
}

void TKDALIR::EmplenaCella(int parFila, int parColumna, const QString& parText)
{
    const int item = DonaItemColumna(parColumna, fOpcions.Columnes);
    auto* i = new QTableWidgetItem(parText);
    if (!ItemEditable(item))
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    if (item == itQuantitat || item == itExIni || item == itCaixes || item == itMagatzem || item == itMagInicial ||
        item == itMagFinal)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Reixa->setItem(parFila, parColumna, i);
}

void TKDALIR::PosaCella(int parFila, int parItem, const QString& parText)
{
    const int c = Columna(parItem);
    if (c < 0 || parFila < 0 || parFila >= Reixa->rowCount())
        return;
    const bool abans = fOmplint;
    fOmplint = true;
    EmplenaCella(parFila, c, parText);
    fOmplint = abans;
}

QList<tKDCellesMoviment> TKDALIR::LiniesReixa() const
{
    QList<tKDCellesMoviment> r;
    for (int f = 0; f < Reixa->rowCount(); ++f) {
        tKDCellesMoviment l;
        for (int item = 0; item < NumItemsMoviment; ++item)
            l[item] = Cella(f, item);
        r << l;
    }
    return r;
}

void TKDALIR::Avisa(const QString& parTexte)
{
    MostraMissatge(parTexte, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
}

bool TKDALIR::Confirma(const QString& parTexte)
{
    return MostraMissatge(parTexte, mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) == mrYes;
}

std::optional<qint64> TKDALIR::DemanaNumeroInicial()
{
    bool ok = false;
    const int n = QInputDialog::getInt(this, QStringLiteral("Borrar movimientos"),
                                       QStringLiteral("Borrar los movimientos desde el número"), 1, 1,
                                       int(LimitNumeroMoviment), 1, &ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<tKDCriteriInsercio> TKDALIR::DemanaCriteriInsercio()
{
    tZ72Opcions opcions, respostes;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), windowTitle());
    const tZ72ClasseTractament classe = [this](QObject* parOwner) -> tZ72TrarDef* {
        auto* d = new TKDALIR3F(parOwner);
        d->Finestra = this;
        return d;
    };
    if (MostraTractamentAmbResposta(classe, 0, AjudaInsercioArticles, respostes, opcions) != 1)
        return std::nullopt;
    return TKDALIR3F::Criteri(respostes, MagatzemCapcalera());
}

namespace {

QString TextIdioma(int parId, const char* parReserva)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parReserva) : t;
}

tZ72DialegDefObjecteFormulari PreguntaInsercio(tZ72DialegDefTipusObjecte parTipus, const char* parNom, int parId,
                                               const char* parText, const char* parVisible = nullptr, bool parJunt = false)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = parTipus;
    q.Name = QString::fromLatin1(parNom);
    q.TexteLabelSenseTag = TextIdioma(parId, parText);
    q.FormulaVisible = parVisible ? QString::fromLatin1(parVisible) : QString();
    q.JuntAmbObjecteAnterior = parJunt;
    q.AdmetBuit = true;
    return q;
}

// An answer as text: blank for an empty one, a whole number without decimals.
QString TextResposta(const tZ72Opcions& o, const char* parNom)
{
    const QVariant v = o.fBuscaValorOpcio(QString::fromLatin1(parNom));
    if (!v.isValid() || EsVariantNull(v))
        return QString();
    if (v.metaType() == QMetaType::fromType<Money>())
        return QString::number(v.value<Money>().toDouble(), 'f', 0);
    return v.toString().trimmed();
}

}  // namespace

TKDALIR3F::TKDALIR3F(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDALIR3"));
}

tZ72LisrDefArrayObjecteFormulari TKDALIR3F::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = TextIdioma(38120, "Insertar artículos");
    titol.Color = 0x800080;

    tZ72DialegDefObjecteFormulari ordre = PreguntaInsercio(
        tZ72DialegDefTipusObjecteRadioGroup, "Orden", 38121, "Orden$Por código$Por ubicación$Por sección");
    ordre.ValorsResultatRadiooCombo = QStringLiteral("C$U$S");
    ordre.ItemIndexPredefinitRadiooCombo = 0;
    ordre.NumeroColumnes = 3;

    // The article range starts on the lowest and highest code (other than "0").
    QString minim, maxim;
    if (parThread && EmpresaConnectada(parThread))
        LimitsArticles(parThread->ConnexioEmpresa(), minim, maxim);
    auto article = [](const char* nom, int id, const char* text, const QString& valor, bool junt) {
        tZ72DialegDefObjecteFormulari q =
            PreguntaInsercio(tZ72DialegDefTipusObjectePreg, nom, id, text, "Orden.ItemIndex=0", junt);
        q.TipusPreg = tZ72PregKDART;
        q.TipusInicialitzacioPreg = tZ72iValorActual;
        q.ValorPredefinit = valor;
        return q;
    };
    auto ubicacio = [](const char* nom, int id, const char* text, bool junt) {
        tZ72DialegDefObjecteFormulari q =
            PreguntaInsercio(tZ72DialegDefTipusObjecteEdit, nom, id, text, "(Orden.ItemIndex=1)", junt);
        q.TipusEdit = tCaracter;
        q.Longitud = 5;
        return q;
    };
    // The section range starts on the first and the last section.
    auto seccio = [](const char* nom, int id, const char* text, tZ72TipusInicialitzacio inici, bool junt) {
        tZ72DialegDefObjecteFormulari q =
            PreguntaInsercio(tZ72DialegDefTipusObjectePreg, nom, id, text, "Orden.ItemIndex=2", junt);
        q.TipusPreg = tZ72PregKDSEC;
        q.TipusInicialitzacioPreg = inici;
        return q;
    };
    tZ72DialegDefObjecteFormulari condicions =
        PreguntaInsercio(tZ72DialegDefTipusObjecteEditCondicions, "Expresion_Condiciones", 38128, "Condiciones");
    condicions.TipusEdit = tCaracter;
    condicions.TaulesCondicions = Finestra ? TaulesCondicioInsercio(Finestra->fOpcions).join(u'$') : QStringLiteral("KDART");

    tZ72DialegDefObjecteFormulari enProces;
    enProces.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    enProces.Name = QStringLiteral("{MostrarOperacionEnProceso}");
    enProces.ValorPredefinit = QStringLiteral("N");

    return {titol,
            ordre,
            article("Codigo_Articulo_Inicial", 38122, "Desde artículo", minim, false),
            article("Codigo_Articulo_Final", 38123, "Hasta artículo", maxim, true),
            ubicacio("Primera_Ubicacion", 38124, "Desde ubicación", false),
            ubicacio("Ultima_Ubicacion", 38125, "Hasta ubicación", true),
            seccio("Primera_Seccion", 38126, "Desde sección", tZ72iPrimer, false),
            seccio("Ultima_Seccion", 38127, "Hasta sección", tZ72iUltim, true),
            condicions,
            enProces};
}

tKDCriteriInsercio TKDALIR3F::Criteri(const tZ72Opcions& parRespostes, int parMagatzem)
{
    tKDCriteriInsercio c;
    const QString ordre = TextResposta(parRespostes, "Orden").toUpper();
    c.Ordre = ordre == QLatin1String("U") || ordre == QLatin1String("S") ? ordre.at(0) : QChar(u'C');
    switch (c.Ordre.unicode()) {
    case u'U':
        c.Inicial = TextResposta(parRespostes, "Primera_Ubicacion");
        c.Final = TextResposta(parRespostes, "Ultima_Ubicacion");
        break;
    case u'S':
        c.Inicial = TextResposta(parRespostes, "Primera_Seccion");
        c.Final = TextResposta(parRespostes, "Ultima_Seccion");
        break;
    default:
        c.Inicial = TextResposta(parRespostes, "Codigo_Articulo_Inicial");
        c.Final = TextResposta(parRespostes, "Codigo_Articulo_Final");
        break;
    }
    c.Magatzem = parMagatzem;
    c.Condicio = TextResposta(parRespostes, "Expresion_Condiciones");
    return c;
}

void TKDALIR3F::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    if (!Finestra)
        return;
    // A condition the grammar refuses is told here, with the questions still open to mend it.
    const QString error = ErrorCondicioInsercio(Connexio(),
                                                Criteri(parParametres.Opcions, Finestra->MagatzemCapcalera()),
                                                Finestra->fOpcions);
    if (error.isEmpty())
        return;
    Finestra->Avisa(error);
    parParametres.Resultat = rp_ContinuaPreguntes;
    parParametres.ControlAEnfocar = QStringLiteral("Expresion_Condiciones");
}

void TKDALIR::Buida()
{
    if (LockALM)
        LockALM->Release_Lock();
    LockALM.reset();
    fEstat = tEstat::Buit;
    fNumeroPendents = 0;
    Stocks.PosaStockTotEnBlanc();
    fOmplint = true;
    Reixa->clearContents();
    Reixa->setRowCount(0);
    fOmplint = false;
    fCodisFila.clear();
    Data->clear();
    Magatzem->clear();
    LNomUsuari->clear();
    RefrescaBotons();
}

void TKDALIR::RefrescaBotons()
{
    const bool edita = fEstat == tEstat::Alta || fEstat == tEstat::Modificant;
    const bool hiHa = fEstat != tEstat::Buit;
    const bool modifica = TeDretModificar();
    Codi->setEnabled(fEstat == tEstat::Buit);
    ComboTipusMoviment->setEnabled(fEstat == tEstat::Buit ||
                                   (fEstat == tEstat::Alta && Reixa->rowCount() <= 1 && Cella(0, itCodi).isEmpty()));
    Data->setEnabled(hiHa && modifica && Columna(itFechDoc) < 0);
    Magatzem->setEnabled(fEstat == tEstat::Alta && Columna(itMagatzem) < 0 && !EsTraspas() &&
                         (Tipus() == tKDTipusMoviment::Existencia || Reixa->rowCount() == 0 ||
                          (Reixa->rowCount() == 1 && Cella(0, itCodi).isEmpty())));
    BotoAnterior->setEnabled(fEstat == tEstat::Buit || fEstat == tEstat::Mostra);
    BotoSeguent->setEnabled(fEstat == tEstat::Buit || fEstat == tEstat::Mostra);
    const QHash<QString, QPushButton*> botons{
        {BotoLinia->objectName(), BotoLinia},     {BotoDesglossa->objectName(), BotoDesglossa},
        {BotoSituacio->objectName(), BotoSituacio}, {BotoTalles->objectName(), BotoTalles},
        {BotoF2->objectName(), BotoF2},           {BotoF3->objectName(), BotoF3},
        {BotoImprimeix->objectName(), BotoImprimeix}, {BotoINS->objectName(), BotoINS},
        {BotoEsborra->objectName(), BotoEsborra}};
    for (const tKDALIRBoto& b : BotonsMoviment(EstatBarra())) {
        QPushButton* boto = botons.value(b.Nom);
        if (boto == nullptr)
            continue;
        boto->setVisible(b.Visible);
        boto->setEnabled(b.Actiu);
        boto->setText(TextBoto(b.Caption, b.Defecte));
    }
    BotoGrava->setEnabled(edita);
    BotoCancela->setEnabled(hiHa);
    // F2 is the articles file's key here, Insert opens a cell's editor.
    Reixa->setEditTriggers(hiHa && modifica ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::CurrentChanged
                                            : QAbstractItemView::NoEditTriggers);
}

tKDALIRPosicio TKDALIR::PosicioActual() const
{
    switch (fEstat) {
    case tEstat::Buit: return tKDALIRPosicio::Numero;
    case tEstat::Mostra: return tKDALIRPosicio::Botons;
    default: break;
    }
    if (Data->hasFocus() || Magatzem->hasFocus() || ComboTipusMoviment->hasFocus())
        return tKDALIRPosicio::Capcalera;
    return Reixa->currentRow() >= 0 && Reixa->currentColumn() >= 0 ? tKDALIRPosicio::Reixa : tKDALIRPosicio::Capcalera;
}

bool TKDALIR::PortaPapersAmbLinies() const
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m != nullptr && m->hasFormat(MimeLinies());
}

tKDALIREstatBarra TKDALIR::EstatBarra() const
{
    tKDALIREstatBarra e;
    e.Posicio = PosicioActual();
    e.Estat = fEstat == tEstat::Buit ? tKDALIREstat::Buit
              : fEstat == tEstat::Alta ? tKDALIREstat::Alta
              : fEstat == tEstat::Mostra ? tKDALIREstat::Mostra
                                         : tKDALIREstat::Modificant;
    const int fila = Reixa->currentRow();
    if (e.Posicio == tKDALIRPosicio::Reixa)
        e.Item = DonaItemColumna(Reixa->currentColumn(), fOpcions.Columnes);
    e.PotModificar = const_cast<TKDALIR*>(this)->TeDretModificar();
    const int dret = EsTraspas() ? DretTraspassos : DretRegularitzacions;
    e.PotCanviar = NivellAccesOperacio(dret) > AcLectura;
    e.MultiMagatzem = fOpcions.MultiMagatzem;
    e.AccesArticles = TeAcces(kOperacioArticles);
    e.AccesCorreu = TeAcces(kOperacioCorrespondencia);
    e.UltimaLinia = fila >= 0 && fila == Reixa->rowCount() - 1;
    e.PrimeraLiniaBuida = Reixa->rowCount() == 0 || Cella(0, itCodi).isEmpty();
    e.LiniaBuida = fila < 0 || Cella(fila, itCodi).isEmpty();
    QSet<int> seleccionades;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        seleccionades.insert(i.row());
    e.FilesSeleccionades = int(seleccionades.size());
    e.EditorObert = EditorObert();
    e.PortaPapersAmbLinies = PortaPapersAmbLinies();
    e.TallesColors = Principal() != nullptr && TallesColorsActius(Principal());
    if (e.TallesColors && e.Item == itQuantitat && fila >= 0 && EsArticle(Cella(fila, itCodi)))
        e.ArticleAmbVariants = kdvecl::HiHaVariantSeguent(*Principal(), Cella(fila, itCodi));
    if (e.Item == itQuantitat && fila >= 0 && EsArticle(Cella(fila, itCodi)) && Principal() != nullptr) {
        dal::Query q(Connexio(), QStringLiteral("SELECT A_ESCAND FROM KDART WHERE (A_CODIGO=:codigo)"));
        q.SetParam(QStringLiteral("codigo"), Cella(fila, itCodi));
        e.ArticleAmbEscandall = q.Open() && !q.Eof() && q.Value(0).toString().trimmed() == QLatin1String("S");
    }
    return e;
}

bool TKDALIR::EntraNumero()
{
    if (Codi->text().trimmed().isEmpty())
        return Nou();
    const qint64 n = Numero();
    return n > 0 && Carrega(n);
}

bool TKDALIR::Nou()
{
    if (!TeDretAlta())
        return false;
    QString error;
    const auto n = NumeroNouMoviment(Connexio(), &error);
    if (!n) {
        Avisa(error);
        return false;
    }
    const int tipus = ComboTipusMoviment->currentIndex();
    Buida();
    Codi->setText(QString::number(*n));
    fNumeroPendents = *n;
    const QDateTime du = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    Data->setText((du.isValid() ? du.date() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yy")));
    if (fOpcions.MultiMagatzem)
        Magatzem->setText(QStringLiteral("0"));
    ComboTipusMoviment->setCurrentIndex(tipus >= 0 ? tipus : 0);
    fEstat = tEstat::Alta;
    ConfiguraColumnesReixa();
    AfegeixLinia();
    Stocks.CarregaKDLIN(ReixaStock(Reixa), CanalMoviment, SerieMoviment, int(*n), MagatzemCapcalera(), DataCapcalera());
    if (Magatzem->isVisible() && Magatzem->isEnabled())
        Magatzem->setFocus();
    else
        Reixa->setFocus();
    RefrescaBotons();
    return true;
}

void TKDALIR::MostraMoviment(const tKDMoviment& m)
{
    Buida();
    {
        const QSignalBlocker b(ComboTipusMoviment);
        const int index = ComboTipusMoviment->findData(int(m.Tipus));
        ComboTipusMoviment->setCurrentIndex(index >= 0 ? index : 0);
    }
    Codi->setText(QString::number(m.Numero));
    Data->setText(m.Data.toString(QStringLiteral("dd/MM/yy")));
    if (fOpcions.MultiMagatzem)
        Magatzem->setText(QString::number(m.Magatzem));
    ConfiguraColumnesReixa();
    fOmplint = true;
    Reixa->setRowCount(int(m.Linies.size()));
    for (int f = 0; f < m.Linies.size(); ++f)
        for (int c = 0; c < Reixa->columnCount(); ++c)
            EmplenaCella(f, c, m.Linies[f][DonaItemColumna(c, fOpcions.Columnes)]);
    fOmplint = false;
    fCodisFila.clear();
    for (int f = 0; f < Reixa->rowCount(); ++f)
        fCodisFila << Cella(f, itCodi);
    LNomUsuari->setText(m.Usuari);
    fEstat = tEstat::Mostra;
    fNumeroPendents = m.Numero;
    Stocks.CarregaKDLIN(ReixaStock(Reixa), CanalMoviment, SerieMoviment, int(m.Numero), MagatzemCapcalera(), m.Data);
    RefrescaBotons();
}

bool TKDALIR::Carrega(qint64 parNumero)
{
    const auto m = LlegeixMoviment(Connexio(), parNumero, fOpcions);
    if (!m)
        return false;
    MostraMoviment(*m);
    BotoCancela->setFocus();
    return true;
}

bool TKDALIR::Mou(tKDMouMoviment parMoviment)
{
    if (fEstat == tEstat::Alta || fEstat == tEstat::Modificant)
        return false;
    const auto n = MouMoviment(Connexio(), Numero(), fEstat == tEstat::Buit && parMoviment == tKDMouMoviment::Anterior
                                                         ? tKDMouMoviment::Ultim
                                                         : (fEstat == tEstat::Buit && parMoviment == tKDMouMoviment::Seguent
                                                                ? tKDMouMoviment::Primer
                                                                : parMoviment));
    return n && Carrega(*n);
}

bool TKDALIR::IniciaModificacio()
{
    if (fEstat != tEstat::Mostra)
        return fEstat == tEstat::Alta || fEstat == tEstat::Modificant;
    const qint64 n = Numero();
    const auto m = LlegeixMoviment(Connexio(), n, fOpcions);
    if (!m) {
        Avisa(QStringLiteral("El movimiento %1 ya no existe: otro usuario lo ha eliminado.").arg(n));
        Buida();
        Codi->clear();
        Codi->setFocus();
        return false;
    }
    auto lock = std::make_unique<tZ72BDLock>();
    const QString usuari = fOpcions.Usuari.left(10);
    if (!lock->Get_Lock(IdBloqueigMoviment(n), tZ72BD_Empresa, usuari.isEmpty() ? QString(QChar(1)) : usuari)) {
        const QString qui = lock->Get_QuiBloqueja(IdBloqueigMoviment(n), tZ72BD_Empresa).trimmed();
        Avisa(qui.isEmpty() ? QStringLiteral("Otro usuario está modificando este movimiento.")
                            : QStringLiteral("El usuario %1 está modificando este movimiento.").arg(qui));
        BotoCancela->setFocus();
        return false;
    }
    // What another workstation saved meanwhile is what the user changes.
    MostraMoviment(*m);
    LockALM = std::move(lock);
    fEstat = tEstat::Modificant;
    RefrescaBotons();
    return true;
}

bool TKDALIR::eventFilter(QObject* watched, QEvent* e)
{
    // Typing or clicking into a header field or the grid of a shown movement starts changing it;
    // refused, the key or click goes nowhere.
    if (fEstat == tEstat::Mostra &&
        (watched == Data || watched == ComboTipusMoviment || watched == Magatzem || watched == Reixa ||
         watched == Reixa->viewport())) {
        bool edita = e->type() == QEvent::MouseButtonDblClick;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            edita = !k->text().trimmed().isEmpty() || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace ||
                    ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched == Reixa);
        }
        if (e->type() == QEvent::MouseButtonPress && watched != Reixa->viewport())
            edita = true;
        if (edita && !IniciaModificacio())
            return true;
    }
    if (e->type() == QEvent::KeyPress && (watched == Reixa || watched == Magatzem) &&
        (fEstat == tEstat::Alta || fEstat == tEstat::Modificant)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (watched == Reixa) {
                AvancaCursor();
                return true;
            }
            if (fEstat == tEstat::Alta && Reixa->rowCount() > 0) {
                // Enter on a new movement's warehouse opens the grid's first cell.
                Reixa->setFocus();
                Reixa->setCurrentCell(0, Columna(itCodi));
                if (!EditorObert())
                    Reixa->edit(Reixa->currentIndex());
                return true;
            }
        }
    }
    return TZ72FinestraF::eventFilter(watched, e);
}

std::optional<tZ72Opcions> TKDALIR::BuscaArticle(const QString& parText, QString* parReferencia) const
{
    const QString text = parText.trimmed().toUpper();
    if (text.isEmpty() || text == QLatin1String("0"))
        return std::nullopt;
    QString normalitzat;
    NormalitzaCodiArticleFil(text, Principal(), normalitzat);
    QString referencia;
    tZ72Opcions fila;
    BuscaArticlePerCodi(normalitzat, QVariant(), referencia, fila, Principal());
    if (!EsArticle(fila.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString()))
        return std::nullopt;
    if (parReferencia)
        *parReferencia = referencia;
    return fila;
}

namespace {

QString ValorArticle(const tZ72Opcions& fila, const char* camp)
{
    return fila.fBuscaValorOpcio(QLatin1String(camp)).toString().trimmed();
}

Money QuantitatArticle(const tZ72Opcions& fila, const char* camp)
{
    const QVariant v = fila.fBuscaValorOpcio(QLatin1String(camp));
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>() : TextAMonedaAmbPunt(v.toString().trimmed());
}

}  // namespace

void TKDALIR::PosaCostIExistencies(int f, const tZ72Opcions& fila)
{
    const QString codi = ValorArticle(fila, "A_CODIGO");
    PosaCella(f, itPreu, TextQuantitatMoviment(QuantitatArticle(fila, "A_P_C_PROM"), 4));
    const QString ubicacio = ValorArticle(fila, "A_UBICACIO");
    const bool control = ubicacio != QLatin1String("00000") && ubicacio != QLatin1String("00 00");
    if (!control || EsTraspas() || Columna(itExIni) < 0)
        return;
    const QString partida = Cella(f, itPartida);
    Money e;
    if (!partida.isEmpty())
        e = DonaExistenciesPartida(Principal(), codi, partida);
    else
        e = fOpcions.MultiMagatzem ? DonaExistenciesArticle(Principal(), codi, MagatzemCapcalera())
                                   : QuantitatArticle(fila, "A_EXISTEN");
    PosaCella(f, itExIni, TextQuantitatMoviment(e, fOpcions.DecimalsQuantitat));
}

bool TKDALIR::OmpleLiniaArticle(int f, const QString& parText, bool parMissatges)
{
    const QString text = parText.trimmed().toUpper();
    if (text == QLatin1String("0")) {
        if (parMissatges)
            Avisa(QStringLiteral("El código 0 no es un artículo."));
        return false;
    }
    QString referencia;
    const std::optional<tZ72Opcions> article = BuscaArticle(text, &referencia);
    if (!article) {
        if (parMissatges)
            Avisa(QStringLiteral("No existe ningún artículo con el código %1.").arg(text));
        return false;
    }
    const tZ72Opcions& fila = *article;
    const QString codi = ValorArticle(fila, "A_CODIGO");
    PosaCella(f, itCodi, codi);
    if (f < fCodisFila.size() && fCodisFila[f] == codi)
        return true;
    PosaCella(f, itDescripcio, ValorArticle(fila, "A_DESCRIP"));
    PosaCella(f, itDescOrig, ValorArticle(fila, "A_DESCRIP"));
    PosaCella(f, itRefProv, referencia.isEmpty() ? ValorArticle(fila, "A_REF_PROV") : referencia);
    if (Columna(itNumFab) >= 0 && text != codi && text != referencia.trimmed().toUpper() &&
        ValorArticle(fila, "XX_ORDEN_") == QLatin1String("4"))
        PosaCella(f, itNumFab, text);
    PosaCella(f, itUbicacio, ValorArticle(fila, "A_UBICACIO"));
    PosaCostIExistencies(f, fila);
    return true;
}

bool TKDALIR::ValidaCela(int f, int c)
{
    if (f < 0 || f >= Reixa->rowCount())
        return true;
    while (fCodisFila.size() < Reixa->rowCount())
        fCodisFila << QString();
    if (fEstat == tEstat::Mostra && !IniciaModificacio())
        return false;
    const int item = DonaItemColumna(c, fOpcions.Columnes);
    const QString valor = Reixa->item(f, c) ? Reixa->item(f, c)->text() : QString();
    bool valid = true;
    switch (item) {
    case itCodi:
        if (valor.trimmed().isEmpty()) {
            // A cleared code empties the line's values; the description stays.
            for (int i : {int(itQuantitat), int(itPreu), int(itRefProv), int(itCaixes), int(itNumFab), int(itPartida),
                          int(itDataPartida), int(itExIni), int(itUbicacio), int(itDescOrig)})
                PosaCella(f, i, QString());
            fCodisFila[f].clear();
        } else if (!OmpleLiniaArticle(f, valor, true)) {
            PosaCella(f, itCodi, fCodisFila[f]);
            valid = false;
        } else {
            fCodisFila[f] = Cella(f, itCodi);
        }
        break;
    case itFechDoc:
        if (valor.trimmed().isEmpty())
            PosaCella(f, itFechDoc, Data->text());
        break;
    case itCaixes:
        if (EsArticle(Cella(f, itCodi)) && TextAMoneda(valor) != Money() && TextAMoneda(Cella(f, itQuantitat)) == Money()) {
            dal::Query q(Connexio(), QStringLiteral("SELECT COALESCE(A_CAMPVAR2,'0') FROM KDART WHERE (A_CODIGO=:codigo)"));
            q.SetParam(QStringLiteral("codigo"), Cella(f, itCodi));
            if (q.Open() && !q.Eof())
                PosaCella(f, itQuantitat,
                          TextQuantitatMoviment(MultiplicaMoneda(TextAMoneda(valor), TextAMoneda(q.Value(0).toString().trimmed())),
                                                fOpcions.DecimalsQuantitat));
        }
        break;
    case itPartida: {
        const QString partida = valor.trimmed().toUpper();
        PosaCella(f, itPartida, partida);
        if (partida.isEmpty()) {
            PosaCella(f, itDataPartida, QString());
        } else if (EsArticle(Cella(f, itCodi))) {
            dal::Query q(Connexio(), QStringLiteral("SELECT Z_FECHA FROM KDPAR WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"));
            q.SetParam(QStringLiteral("codigo"), Cella(f, itCodi));
            q.SetParam(QStringLiteral("partida"), partida);
            if (q.Open() && !q.Eof()) {
                PosaCella(f, itDataPartida, q.Value(0).toDate().toString(QStringLiteral("dd/MM/yy")));
            } else {
                // A new lot exists at once, even when the movement is never saved.
                const QDate data = DataCapcalera().isValid() ? DataCapcalera() : QDate::currentDate();
                dal::Transaction t(Connexio());
                dal::Query ins(Connexio(), QStringLiteral("INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA, Z_EXISTEN) "
                                                          "VALUES (:codigo, :partida, :fecha, :cantidad)"), &t);
                ins.SetParam(QStringLiteral("codigo"), Cella(f, itCodi));
                ins.SetParam(QStringLiteral("partida"), partida);
                ins.SetParam(QStringLiteral("fecha"), data);
                ins.SetParam(QStringLiteral("cantidad"), QVariant::fromValue(Money()));
                if (t.Start() && ins.Exec() && t.Commit())
                    PosaCella(f, itDataPartida, data.toString(QStringLiteral("dd/MM/yy")));
                else
                    t.Rollback();
            }
            PosaCella(f, itExIni, TextQuantitatMoviment(DonaExistenciesPartida(Principal(), Cella(f, itCodi), partida),
                                                         fOpcions.DecimalsQuantitat));
        }
        break;
    }
    case itMagInicial:
    case itMagFinal: {
        const int altre = item == itMagInicial ? itMagFinal : itMagInicial;
        if (valor.trimmed().isEmpty() && f > 1)
            PosaCella(f, item, Cella(f - 1, item));
        const QString v = Cella(f, item);
        if (EsTraspas() && !v.isEmpty() && TextAEnter(v) == TextAEnter(Cella(f, altre)) && !Cella(f, altre).isEmpty()) {
            Avisa(QStringLiteral("El almacén de origen y el de destino no pueden ser el mismo."));
            PosaCella(f, item, QString());
            valid = false;
        }
        break;
    }
    case itQuantitat:
        if (valor.trimmed().isEmpty() && f > 0)
            PosaCella(f, itQuantitat, Cella(f - 1, itQuantitat));
        break;
    default: break;
    }
    fCelaRefusada = !valid;
    if (valid && Tipus() != tKDTipusMoviment::Existencia)
        ActualitzaStock();
    RefrescaBotons();
    return valid;
}

void TKDALIR::IntroEditor(QWidget* parEditor)
{
    auto* delegat = Reixa->itemDelegate();
    const QModelIndex cela = Reixa->currentIndex();
    fCelaRefusada = false;
    emit delegat->commitData(parEditor);
    emit delegat->closeEditor(parEditor, QAbstractItemDelegate::NoHint);
    if (fCelaRefusada) {
        // Refused (and told): the same cell opens again to mend it.
        if (cela.isValid())
            Reixa->edit(cela);
        return;
    }
    AvancaCursor();
}

void TKDALIR::AvancaCursor()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return;
    const int f = Reixa->currentRow();
    if (f < 0)
        return;
    for (int c = Reixa->currentColumn() + 1; c < Reixa->columnCount(); ++c) {
        if (!Reixa->isColumnHidden(c) && PropietatsCella(f, c).Editable) {
            Reixa->setCurrentCell(f, c);
            return;
        }
    }
    // Past the line's last cell: the next line's code (leaving the line validates it).
    const bool buida = Cella(f, itCodi).isEmpty() && Cella(f, itDescripcio).isEmpty();
    if (f + 1 < Reixa->rowCount()) {
        Reixa->setCurrentCell(f + 1, Columna(itCodi));
    } else if (!buida && ValidaLinia(f)) {
        AfegeixLinia();
    }
}

bool TKDALIR::ValidaLinia(int f, bool parMissatges)
{
    if (f < 0 || f >= Reixa->rowCount())
        return true;
    const QString codi = Cella(f, itCodi);
    if (codi.isEmpty() && Cella(f, itDescripcio).isEmpty())
        return true;
    if (EsArticle(codi)) {
        dal::Query q(Connexio(), QStringLiteral("SELECT COALESCE(A_UBICACIO,'') FROM KDART WHERE (A_CODIGO=:codigo)"));
        q.SetParam(QStringLiteral("codigo"), codi);
        const bool ok = q.Open() && !q.Eof();
        const QString ubicacio = ok ? q.Value(0).toString().trimmed() : QString();
        if (!ok || ubicacio == QLatin1String("00000") || ubicacio == QLatin1String("00 00")) {
            if (parMissatges)
                Avisa(QStringLiteral("La línea %1: el artículo %2 no existe o no tiene control de existencias.")
                          .arg(f + 1)
                          .arg(codi));
            return false;
        }
    }
    if (Columna(itFechDoc) >= 0 && Cella(f, itFechDoc).isEmpty())
        PosaCella(f, itFechDoc, f > 0 ? Cella(f - 1, itFechDoc) : Data->text());
    return true;
}

void TKDALIR::ActualitzaStock()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return;
    if (Tipus() == tKDTipusMoviment::Existencia)
        return;
    try {
        Stocks.Actualitza(ReixaStock(Reixa), CanalMoviment, SerieMoviment, int(fNumeroPendents), MagatzemCapcalera(),
                          DataCapcalera());
    } catch (const std::exception& e) {
        Avisa(QStringLiteral("No se han podido anotar las existencias pendientes.\n") + QString::fromUtf8(e.what()));
    }
}

void TKDALIR::AfegeixLinia()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return;
    // Empty lines at the end are not kept twice.
    while (Reixa->rowCount() > 1 && Cella(Reixa->rowCount() - 1, itCodi).isEmpty() &&
           Cella(Reixa->rowCount() - 1, itDescripcio).isEmpty() && Cella(Reixa->rowCount() - 2, itCodi).isEmpty() &&
           Cella(Reixa->rowCount() - 2, itDescripcio).isEmpty())
        Reixa->removeRow(Reixa->rowCount() - 1);
    fOmplint = true;
    const int f = Reixa->rowCount();
    Reixa->setRowCount(f + 1);
    for (int c = 0; c < Reixa->columnCount(); ++c)
        EmplenaCella(f, c, QString());
    fOmplint = false;
    PosaCella(f, itUsuari, fOpcions.Usuari);
    while (fCodisFila.size() < Reixa->rowCount())
        fCodisFila << QString();
    Reixa->setCurrentCell(f, Columna(itCodi));
    RefrescaBotons();
}

int TKDALIR::InsereixArticles(const tKDCriteriInsercio& parCriteri)
{
    if (!IniciaModificacio())
        return 0;
    QString error;
    const QList<tKDCellesMoviment> linies = ArticlesPerInserir(Connexio(), parCriteri, fOpcions, &error);
    if (!error.isEmpty())
        Avisa(error);
    if (linies.isEmpty())
        return 0;
    // The new lines go after those already there (an empty last line is reused).
    int f = Reixa->rowCount();
    while (f > 0 && Cella(f - 1, itCodi).isEmpty() && Cella(f - 1, itDescripcio).isEmpty())
        --f;
    fOmplint = true;
    Reixa->setRowCount(f + int(linies.size()) + 1);
    for (const tKDCellesMoviment& l : linies) {
        for (int c = 0; c < Reixa->columnCount(); ++c)
            EmplenaCella(f, c, l[DonaItemColumna(c, fOpcions.Columnes)]);
        ++f;
    }
    for (int c = 0; c < Reixa->columnCount(); ++c)
        EmplenaCella(f, c, QString());
    fOmplint = false;
    fCodisFila.clear();
    for (int r = 0; r < Reixa->rowCount(); ++r)
        fCodisFila << Cella(r, itCodi);
    // The empty line after them takes the cursor, its code open to type the next article.
    Reixa->setFocus();
    Reixa->setCurrentCell(f, Columna(itCodi));
    if (!EditorObert())
        Reixa->edit(Reixa->currentIndex());
    ActualitzaStock();
    RefrescaBotons();
    return int(linies.size());
}

bool TKDALIR::Desglossa()
{
    if (!IniciaModificacio())
        return false;
    const int r = Reixa->currentRow();
    const QString codi = Cella(r, itCodi);
    if (r < 0 || !EsArticle(codi))
        return false;
    const QString q = Cella(r, itQuantitat);
    const Money quantitat = Columna(itQuantitat) < 0 || q.isEmpty() ? Money::fromInteger(1) : TextAMoneda(q);
    QList<tKDCellesMoviment> components =
        DesglossaEscandall(Connexio(), codi, quantitat, fOpcions, EsTraspas(), MagatzemCapcalera());
    if (components.isEmpty())
        return false;
    for (tKDCellesMoviment& c : components) {
        // The lot, line warehouse, date and warehouses of the composite's line.
        for (int i : {int(itPartida), int(itDataPartida), int(itMagatzem), int(itFechDoc), int(itMagInicial), int(itMagFinal)})
            c[i] = Cella(r, i);
    }
    fOmplint = true;
    for (int i = 1; i <= components.size(); ++i)
        Reixa->insertRow(r + i);
    for (int i = 0; i < components.size(); ++i)
        for (int c = 0; c < Reixa->columnCount(); ++c)
            EmplenaCella(r + i, c, components[i][DonaItemColumna(c, fOpcions.Columnes)]);
    const int buida = r + int(components.size());
    for (int c = 0; c < Reixa->columnCount(); ++c)
        EmplenaCella(buida, c, QString());
    fOmplint = false;
    fCodisFila.clear();
    for (int f = 0; f < Reixa->rowCount(); ++f)
        fCodisFila << Cella(f, itCodi);
    Reixa->setCurrentCell(buida, Columna(itCodi));
    ActualitzaStock();
    RefrescaBotons();
    return true;
}

bool TKDALIR::Grava()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return false;
    for (int f = 0; f < Reixa->rowCount(); ++f) {
        if (!ValidaLinia(f)) {
            Reixa->setCurrentCell(f, Columna(itCodi));
            return false;
        }
    }
    tKDMoviment m;
    m.Numero = Numero();
    m.Data = DataCapcalera();
    if (!m.Data.isValid()) {
        Avisa(QStringLiteral("La fecha del movimiento no es válida."));
        return false;
    }
    m.Tipus = Tipus();
    m.Magatzem = MagatzemCapcalera();
    m.Linies = LiniesReixa();
    const bool nou = fEstat == tEstat::Alta;
    tKDErrorMoviment e = nou ? GravaMovimentNou(Connexio(), m, fOpcions) : GravaMoviment(Connexio(), m, fOpcions, true, fNumeroPendents);
    if (e.Resultat == tKDResultatMoviment::ArticlesInexistents) {
        // Created only when the user agrees; then the save is tried once more.
        if (!Confirma(e.Text + QStringLiteral("\n¿Desea crearlos?")))
            return false;
        QString error;
        if (!CreaArticlesInexistents(Connexio(), e.Articles, &error)) {
            Avisa(error);
            return false;
        }
        e = nou ? GravaMovimentNou(Connexio(), m, fOpcions) : GravaMoviment(Connexio(), m, fOpcions, true, fNumeroPendents);
    }
    if (e.Resultat != tKDResultatMoviment::Gravat) {
        Avisa(e.Text);
        return false;
    }
    Buida();
    Codi->setText(QString::number(m.Numero));
    return Carrega(m.Numero);
}

bool TKDALIR::Abandona(bool parPregunta)
{
    if (fEstat == tEstat::Buit)
        return true;
    if (fEstat == tEstat::Alta || fEstat == tEstat::Modificant) {
        bool algo = fEstat == tEstat::Modificant;
        for (int f = 0; f < Reixa->rowCount() && !algo; ++f)
            algo = !Cella(f, itCodi).isEmpty() || !Cella(f, itDescripcio).isEmpty();
        if (parPregunta && algo &&
            !Confirma(fEstat == tEstat::Alta ? QStringLiteral("¿Desea abandonar el movimiento nuevo sin grabarlo?")
                                            : QStringLiteral("¿Desea abandonar los cambios del movimiento?")))
            return false;
        try {
            Stocks.Finalitza(CanalMoviment, SerieMoviment, int(fNumeroPendents));
        } catch (const std::exception& e) {
            Avisa(QString::fromUtf8(e.what()));
        }
    }
    Buida();
    Codi->clear();
    Codi->setFocus();
    return true;
}

bool TKDALIR::EsborraMostrat()
{
    if (fEstat != tEstat::Mostra && fEstat != tEstat::Modificant)
        return false;
    if (!IniciaModificacio())
        return false;
    const qint64 n = Numero();
    if (!Confirma(QStringLiteral("¿Desea eliminar el movimiento %1?").arg(n)))
        return false;
    QString error;
    if (!EsborraMoviment(Connexio(), n, &error)) {
        Avisa(error);
        return false;
    }
    try {
        Stocks.Finalitza(CanalMoviment, SerieMoviment, int(fNumeroPendents));
    } catch (const std::exception&) {
    }
    Buida();
    Codi->clear();
    return true;
}

bool TKDALIR::EsborraDesDe(qint64 parDesDe)
{
    const qint64 linies = LiniesMovimentsDesDe(Connexio(), parDesDe);
    if (linies == 0)
        return true;
    if (!Confirma(QStringLiteral("Se borrarán %1 líneas de movimientos de almacén. ¿Desea continuar?").arg(linies)))
        return false;
    QString error;
    if (!EsborraMovimentsDesDe(Connexio(), parDesDe, &error)) {
        Avisa(error);
        return false;
    }
    return true;
}

void TKDALIR::Imprimeix(bool parDirecte)
{
    if (fEstat == tEstat::Buit)
        return;
    ImprimeixMoviment(parDirecte, false);
}

void TKDALIR::ImprimeixMoviment(bool parDirecte, bool parCorreu)
{
    RegistraInformesMagatzem();
    tZ72Opcions o;
    if (fEstat == tEstat::Buit) {
        // While empty the list opens on every movement.
        MostraLlistat(ClasseLlista<TKDALLRF>(), OperacioMovimentsMagatzem, 4350, o);
        return;
    }
    if (parCorreu)
        o.fPosaValorOpcio(QStringLiteral("{CorrespondenciaDirecta}"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Movimiento"), QString::number(Numero()));
    o.fPosaValorOpcio(QStringLiteral("Fecha"), DataCapcalera().toString(QStringLiteral("ddMMyy")));
    o.fPosaValorOpcio(QStringLiteral("Numero_Almacen"), EsTraspas() && parDirecte ? 0 : MagatzemCapcalera());
    o.fPosaValorOpcio(QStringLiteral("Tipo"), EsTraspas() ? QStringLiteral("T") : QStringLiteral("R"));
    if (parDirecte)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    MostraLlistat(ClasseLlista<TKDALLRF>(), OperacioMovimentsMagatzem, 4350, o);
}

void TKDALIR::MostraSituacio()
{
    const int r = Reixa->currentRow();
    const QString codi = r >= 0 ? Cella(r, itCodi) : QString();
    if (!EsArticle(codi))
        return;
    QDialog d(this);
    d.setObjectName(QStringLiteral("KDALIR2"));
    d.setWindowTitle(QStringLiteral("Situación Almacenes"));
    auto* l = new QVBoxLayout(&d);
    auto* g = new QTableWidget(0, 3, &d);
    g->setObjectName(QStringLiteral("Reixa"));
    g->setHorizontalHeaderLabels({QStringLiteral("Alm."), QStringLiteral("Salidas del año"), QStringLiteral("Existencias")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const tKDSituacioMagatzem& s : SituacioMagatzems(Connexio(), codi)) {
        const int f = g->rowCount();
        g->insertRow(f);
        g->setItem(f, 0, new QTableWidgetItem(QString::number(s.Magatzem)));
        g->setItem(f, 1, new QTableWidgetItem(TextQuantitatMoviment(s.Sortides, fOpcions.DecimalsQuantitat)));
        g->setItem(f, 2, new QTableWidgetItem(TextQuantitatMoviment(s.Existencies, fOpcions.DecimalsQuantitat)));
    }
    l->addWidget(g);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(bb);
    d.resize(342, 396);
    d.exec();
}

void TKDALIR::closeEvent(QCloseEvent* e)
{
    if (!Abandona()) {
        e->ignore();
        return;
    }
    TZ72FinestraF::closeEvent(e);
}

void TKDALIR::KDMostraMovimentMagatzem(const QString& parNumero)
{
    if (NivellAccesOperacio(OperacioMovimentsMagatzem) == AcNingun)
        return;
    MostraMovimentsMagatzem();
    if (KDALIR == nullptr)
        return;
    const qint64 n = TextAEnter64(parNumero);
    // While a movement is edited nothing changes.
    if (KDALIR->Estat() == TKDALIR::tEstat::Alta || KDALIR->Estat() == TKDALIR::tEstat::Modificant || n <= 0)
        return;
    KDALIR->Abandona(false);
    KDALIR->Codi->setText(QString::number(n));
    KDALIR->Carrega(n);
}

bool tKDEditorCellaMoviment::eventFilter(QObject* watched, QEvent* event)
{
    if (OnIntro && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor != nullptr && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            OnIntro(editor);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void tKDEditorCellaMoviment::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (e == nullptr || !e->text().contains(u'_'))
        return;
    const int posicio = int(e->text().indexOf(u'_'));
    e->setText(QString(e->text()).remove(u'_'));
    e->deselect();
    e->setCursorPosition(posicio);
}

// --- Button bar -----------------------------------------------------------------------------------

void TKDALIR::Boto2LinAClick()
{
    if (AccioBoto2LinA(EstatBarra()) == tKDALIRAccio::InsereixArticles) {
        if (const auto c = DemanaCriteriInsercio())
            InsereixArticles(*c);
        return;
    }
    if (fEstat == tEstat::Mostra && !IniciaModificacio())
        return;
    AfegeixLinia();
}

void TKDALIR::BotoF2Click()
{
    switch (AccioF2(EstatBarra())) {
    case tKDALIRAccio::FitxerArticles:
        if (TeAcces(kOperacioArticles))
            ObreFitxerArticles(Cella(Reixa->currentRow(), itCodi));
        break;
    case tKDALIRAccio::EnviaMoviment:
        if (TeAcces(kOperacioCorrespondencia))
            ImprimeixMoviment(false, true);
        break;
    default: break;
    }
}

void TKDALIR::BotoF3Click()
{
    const int fila = Reixa->currentRow();
    if (fila < 0)
        return;
    const tKDALIRAccio accio = AccioF3(EstatBarra());
    QString triat;
    int item = itCodi;
    switch (accio) {
    case tKDALIRAccio::BuscaArticle: triat = Busca(QStringLiteral("KDART"), QString(), QString()); break;
    case tKDALIRAccio::BuscaNumFab:
        item = itNumFab;
        triat = Busca(QStringLiteral("KDNFA"), QStringLiteral("D_CODIGO"), Cella(fila, itCodi));
        break;
    case tKDALIRAccio::BuscaPartida:
        item = itPartida;
        triat = Busca(QStringLiteral("KDPAR"), QStringLiteral("Z_CODIGO"), Cella(fila, itCodi));
        break;
    default: return;
    }
    if (triat.trimmed().isEmpty() || fila >= Reixa->rowCount())
        return;
    // As if typed: the cell's validation fills the line.
    Reixa->item(fila, Columna(item))->setText(triat.trimmed());
    Reixa->setCurrentCell(fila, Columna(item));
}

void TKDALIR::BotoINSClick()
{
    switch (AccioINS(EstatBarra())) {
    case tKDALIRAccio::CopiaLinies: CopiaLinies(); break;
    case tKDALIRAccio::EnganxaLinies: EnganxaLinies(); break;
    case tKDALIRAccio::EditaCella:
        if (Reixa->currentIndex().isValid())
            Reixa->edit(Reixa->currentIndex());
        break;
    default: break;
    }
}

void TKDALIR::BotoSUPClick()
{
    if (!TeDretModificar())
        return;
    switch (fEstat) {
    case tEstat::Buit:
        if (const auto n = DemanaNumeroInicial())
            EsborraDesDe(*n);
        break;
    case tEstat::Mostra: EsborraMostrat(); break;
    default: EsborraLiniesSeleccionades(); break;
    }
}

void TKDALIR::EsborraLiniesSeleccionades()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return;
    QSet<int> files;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        files.insert(i.row());
    if (files.isEmpty() && Reixa->currentRow() >= 0)
        files.insert(Reixa->currentRow());
    if (files.isEmpty())
        return;
    QList<int> ordre(files.begin(), files.end());
    std::sort(ordre.begin(), ordre.end(), std::greater<int>());
    fOmplint = true;
    for (int f : ordre) {
        Reixa->removeRow(f);
        if (f < fCodisFila.size())
            fCodisFila.removeAt(f);
    }
    fOmplint = false;
    // The grid always keeps a line to type on.
    if (Reixa->rowCount() == 0)
        AfegeixLinia();
    Reixa->setCurrentCell(std::min(ordre.last(), Reixa->rowCount() - 1), Columna(itCodi));
    ActualitzaStock();
    RefrescaBotons();
}

bool TKDALIR::MostraDialegEnganxar(TZ72SgridPegarF* parDialeg) { return parDialeg->exec() == mrOk; }

QString TKDALIR::Busca(const QString& parTaula, const QString& parCamp, const QString& parValor)
{
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {parTaula};
    if (!parCamp.isEmpty()) {
        tZ72ConficioFiltreBusca filtre;
        filtre.Camp = parCamp;
        filtre.Valor = parValor;
        busca->FiltresExterns.append(filtre);
    }
    QString r;
    try {
        if (busca->MostraFinestra(QString(), QString()) == BuscarResultatOK)
            r = busca->ValorResultat();
    } catch (const std::exception& e) {
        Avisa(QString::fromUtf8(e.what()));
    }
    busca->Allibera();
    return r;
}

void TKDALIR::ObreFitxerArticles(const QString& parCodi)
{
    if (!ExisteixGLOB())
        return;
    const tZ72DefTaules& taules = GLOB().ThreadPrincipal->Taules;
    for (size_t i = 0; i < taules.size(); ++i)
        if (taules[i].Nom.compare(QLatin1String("KDART"), Qt::CaseInsensitive) == 0) {
            KDHintAPreviewObreDocument(int(i), parCodi.isEmpty() ? QStringLiteral(" ") : parCodi);
            return;
        }
}

// --- Sizes and colours -----------------------------------------------------------------------------

int TKDALIR::MostraTallesColors(tZ72Opcions& parOpcions)
{
    return MostraFinestraModalAmbOpcions<TKDTCEQF>(OperacioMovimentsMagatzem, parOpcions);
}

int TKDALIR::EntraTallesColors()
{
    if ((fEstat != tEstat::Alta && fEstat != tEstat::Modificant) || !TeDretModificar())
        return 0;
    int fila = Reixa->currentRow();
    if (fila < 0 || !EsArticle(Cella(fila, itCodi)))
        return 0;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codigo_Articulo"), Cella(fila, itCodi));
    o.fPosaValorOpcio(QStringLiteral("Descripcion_Articulo"), Cella(fila, itDescripcio));
    o.fPosaValorOpcio(QStringLiteral("Operacion"), 0);
    if (MostraTallesColors(o) != mrOk)
        return 0;
    const QList<std::pair<QString, QString>> variants = kdvecl::RespostesTallesColors(o);
    const QDateTime du = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    const QString dataTreball = (du.isValid() ? du.date() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yy"));
    int entrades = 0;
    for (const auto& [codi, quantitat] : variants) {
        // As if typed: the code's validation fills the line.
        Reixa->setCurrentCell(fila, Columna(itCodi));
        Reixa->item(fila, Columna(itCodi))->setText(codi);
        if (Cella(fila, itCodi).compare(codi.trimmed(), Qt::CaseInsensitive) != 0)
            continue;  // refused (told to the user)
        PosaCella(fila, itQuantitat, TextQuantitatMoviment(TextAMoneda(quantitat), fOpcions.DecimalsQuantitat));
        PosaCella(fila, itFechDoc, fila > 0 ? Cella(fila - 1, itFechDoc) : dataTreball);
        ++entrades;
        if (fila == Reixa->rowCount() - 1) {
            AfegeixLinia();
        } else {
            fOmplint = true;
            Reixa->insertRow(fila + 1);
            for (int c = 0; c < Reixa->columnCount(); ++c)
                EmplenaCella(fila + 1, c, QString());
            fOmplint = false;
            fCodisFila.insert(fila + 1, QString());
            PosaCella(fila + 1, itUsuari, fOpcions.Usuari);
        }
        ++fila;
    }
    Reixa->setCurrentCell(fila, 0);
    if (Tipus() != tKDTipusMoviment::Existencia)
        ActualitzaStock();
    RefrescaBotons();
    return entrades;
}

// --- Clipboard ------------------------------------------------------------------------------------

bool TKDALIR::EditorObert() const
{
    // The view's editors are the only direct children of its viewport.
    for (QWidget* e : Reixa->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (e->isVisible())
            return true;
    return false;
}

void TKDALIR::TancaEditorSenseGuardar()
{
    for (QWidget* e : Reixa->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (e->isVisible())
            QMetaObject::invokeMethod(Reixa, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, e),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
}

int TKDALIR::CopiaLinies()
{
    if (fEstat == tEstat::Buit)
        return 0;
    const bool totes = PosicioActual() == tKDALIRPosicio::Botons;
    QSet<int> seleccionades;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        seleccionades.insert(i.row());
    kdvecl::tKDLiniesMagatzem dades;
    dades.Traspas = EsTraspas();
    for (int f = 0; f < Reixa->rowCount(); ++f) {
        if (!totes && !seleccionades.contains(f))
            continue;
        if ((Cella(f, itCodi) + Cella(f, itDescripcio)).trimmed().isEmpty())
            continue;
        kdvecl::tKDLiniaPortaretalls l;
        for (int item = 0; item < NumItemsMoviment; ++item)
            if (ItemACopiarMoviment(item, dades.Traspas))
                l.PosaValor(PropietatPortaretallsMoviment(item), Cella(f, item));
        dades.Linies.append(l);
    }
    if (dades.Linies.isEmpty())
        return 0;
    auto* m = new QMimeData;
    m->setData(MimeLinies(), kdvecl::EscriuLiniesKDALIR(dades));
    QGuiApplication::clipboard()->setMimeData(m);
    RefrescaBotons();
    return int(dades.Linies.size());
}

int TKDALIR::EnganxaLinies()
{
    if ((fEstat != tEstat::Alta && fEstat != tEstat::Modificant) || !TeDretModificar())
        return 0;
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (m == nullptr || !m->hasFormat(MimeLinies()))
        return 0;
    QString error;
    const std::optional<kdvecl::tKDLiniesMagatzem> dades = kdvecl::LlegeixLiniesKDALIR(m->data(MimeLinies()), &error);
    if (!dades) {
        Avisa(QStringLiteral("No se pueden pegar las líneas: ") + error);
        return 0;
    }
    // Lines of the other kind, or into a count, are left quietly.
    if (dades->Traspas != EsTraspas() || Tipus() == tKDTipusMoviment::Existencia || dades->Linies.isEmpty())
        return 0;
    struct Enganxada {
        tKDCellesMoviment Celles;
        std::optional<tZ72Opcions> Article;
    };
    QList<Enganxada> files;
    bool totes = true;
    for (const kdvecl::tKDLiniaPortaretalls& l : dades->Linies) {
        Enganxada e;
        for (int item = 0; item < NumItemsMoviment; ++item)
            if (ItemACopiarMoviment(item, dades->Traspas))
                e.Celles[item] = l.Valor(PropietatPortaretallsMoviment(item)).trimmed();
        // Numbers as this window writes them; the cost and stock before come from the files.
        for (int item : {int(itQuantitat), int(itCaixes)})
            if (!e.Celles[item].isEmpty())
                e.Celles[item] = TextQuantitatMoviment(TextAMoneda(e.Celles[item]), fOpcions.DecimalsQuantitat);
        for (int item : {int(itMagatzem), int(itMagInicial), int(itMagFinal)})
            if (!e.Celles[item].isEmpty())
                e.Celles[item] = QString::number(qBound(0, TextAEnter(e.Celles[item]), 99));
        e.Celles[itPreu].clear();
        e.Celles[itExIni].clear();
        e.Article = BuscaArticle(e.Celles[itCodi], nullptr);
        if (e.Article)
            e.Celles[itCodi] = ValorArticle(*e.Article, "A_CODIGO");
        totes = totes && e.Article.has_value();
        files.append(e);
    }
    TancaEditorSenseGuardar();
    if (!totes) {
        // The preview: the window's columns and the mark, the refused lines in grey.
        auto* d = CreaFinestra<TZ72SgridPegarF>(OperacioMovimentsMagatzem, tZ72Opcions());
        std::unique_ptr<TZ72SgridPegarF> propietat(d);
        d->setWindowTitle(windowTitle());
        tZ72StringGrid* g = d->ReixaPegar;
        const int columnes = Reixa->columnCount();
        g->SetColCount(columnes + 1);
        g->SetRowCount(int(files.size()));
        for (int c = 0; c < columnes; ++c)
            g->SetColTitles(c, Reixa->horizontalHeaderItem(c) ? Reixa->horizontalHeaderItem(c)->text() : QString());
        g->SetColTitles(columnes, QStringLiteral("OK"));
        for (int r = 0; r < files.size(); ++r) {
            for (int c = 0; c < columnes; ++c)
                g->SetCells(c, r, files[r].Celles[DonaItemColumna(c, fOpcions.Columnes)]);
            g->SetCells(columnes, r, files[r].Article ? QStringLiteral("S") : QStringLiteral("N"));
        }
        g->OnObtePropietatsCelda = [g, columnes](tZ72GridAbstracte*, int, int f, tZ72GridPropietatsCelda& p) {
            p.Editable = false;
            p.Visible = true;
            p.ColorFons = g->Cells(columnes, f) == u"N" ? TColor(0xF0F0F0) : TColor(0xE1FFFF);
            p.ColorFonsCeldesInactives = p.ColorFons;
        };
        d->resize(std::max(d->width(), width()), d->height());
        if (!MostraDialegEnganxar(d)) {
            ActualitzaStock();
            return 0;
        }
    }
    int fila = std::clamp(Reixa->currentRow(), 0, Reixa->rowCount());
    int enganxades = 0;
    for (const Enganxada& e : files) {
        if (!e.Article)
            continue;
        fOmplint = true;
        Reixa->insertRow(fila);
        for (int c = 0; c < Reixa->columnCount(); ++c)
            EmplenaCella(fila, c, e.Celles[DonaItemColumna(c, fOpcions.Columnes)]);
        fOmplint = false;
        PosaCostIExistencies(fila, *e.Article);
        ++fila;
        ++enganxades;
    }
    if (fila >= Reixa->rowCount())
        AfegeixLinia();
    fCodisFila.clear();
    for (int r = 0; r < Reixa->rowCount(); ++r)
        fCodisFila << Cella(r, itCodi);
    Reixa->setCurrentCell(fila, Columna(itCodi));
    ActualitzaStock();
    RefrescaBotons();
    return enganxades;
}

tKDPropietatsCellaMoviment TKDALIR::PropietatsCella(int parFila, int parColumna) const
{
    const int item = DonaItemColumna(parColumna, fOpcions.Columnes);
    const bool potCanviar =
        const_cast<TKDALIR*>(this)->TeDretModificar() && NivellAccesOperacio(EsTraspas() ? DretTraspassos : DretRegularitzacions) > AcLectura;
    return PropietatsCellaMoviment(item, Cella(parFila, itCodi).isEmpty(), Cella(parFila, itDescOrig), fOpcions,
                                   EsTraspas(), Tipus() == tKDTipusMoviment::Existencia, potCanviar);
}

QWidget* tKDEditorCellaMoviment::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    if (OnPropietats && !OnPropietats(index.row(), index.column()).Editable)
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void tKDEditorCellaMoviment::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!OnPropietats || !ExisteixGLOB())
        return;
    const quint32 c = OnPropietats(index.row(), index.column()).FonsInactiu ? GLOB().InactiuFonsColor
                                                                            : GLOB().EdicioFonsColor;
    // Colours are kept as 0x00BBGGRR.
    option->backgroundBrush = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void MostraMovimentsMagatzem() { ObreFinestraMDI(KDALIR, OperacioMovimentsMagatzem); }
