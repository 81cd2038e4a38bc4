#include "KD.Operacions.Consums.h"

#include "KD.Consums.EntradaRapida.h"
#include "KD.Informes.Consums.KDCOFX.h"
#include "KD.Operacions.ReixaStock.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Z72.CampsExtra.Linia.h"
#include "KD.Operacions.Consums.Eines.h"

#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

TKDFAIC* KDFAIC = nullptr;

namespace {

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
dal::Connection& Connexio() { return Principal()->ConnexioEmpresa(); }

QString Cella(QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text().trimmed() : QString();
}

// The cell of a kind: numbers right-aligned; editable as the rows' rules say.
void PosaCella(QTableWidget* g, int r, int c, int parTipus, const QString& t, bool editable)
{
    if (c < 0)
        return;
    QTableWidgetItem* i = g->item(r, c);
    if (i == nullptr) {
        i = new QTableWidgetItem;
        g->setItem(r, c, i);
    }
    i->setText(t);
    // The value last accepted, which a refused edit goes back to.
    i->setData(Qt::UserRole, t);
    i->setFlags(editable ? (i->flags() | Qt::ItemIsEditable) : (i->flags() & ~Qt::ItemIsEditable));
    const bool numero = parTipus == fiFase || parTipus == fiQuantitat || parTipus == fiPreu || parTipus == fiImport ||
                        parTipus == fiMagatzem || parTipus == fiCaixes || parTipus == fiValor || parTipus == fiUnitats;
    i->setTextAlignment(numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    i->setBackground(editable ? QBrush() : QBrush(QColor(240, 240, 240)));
}

// An integer typed by the user: digits with an optional leading minus; none otherwise.
std::optional<qint64> Enter(const QString& parText)
{
    bool ok = false;
    const qint64 n = parText.trimmed().toLongLong(&ok);
    return ok && qAbs(n) < LimitNumeroConsum ? std::optional<qint64>(n) : std::nullopt;
}

// A number as the user reads and types it (the local decimal separator, no thousands).
QString NumText(Money m, int decimals) { return TextNumeroConsum(m, decimals); }

constexpr int kColorConsum = 8388736;  // BGR: purple
constexpr int kIntentsNumeracioConsum = 5;

}  // namespace

TKDFAIC::TKDFAIC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDFAIC"));
    setWindowTitle(QStringLiteral("Gestión de Consumos"));
    setMinimumSize(1000, 420);
    // Purple frames, as every consumption.
    setStyleSheet(QStringLiteral("QFrame#Capcalera, QFrame#Peu { border: 2px solid rgb(128,0,128); }"));
    auto* principal = new QVBoxLayout(this);
    auto* capcalera = new QFrame(this);
    capcalera->setObjectName(QStringLiteral("Capcalera"));
    auto* gc = new QGridLayout(capcalera);
    const auto etiqueta = [&](const QString& t, int f, int c) { gc->addWidget(new QLabel(t, capcalera), f, c); };
    const auto valor = [&](const char* nom, int f, int c) {
        auto* l = new QLabel(capcalera);
        l->setObjectName(QLatin1String(nom));
        gc->addWidget(l, f, c);
        return l;
    };
    etiqueta(QStringLiteral("Número de Cuenta"), 0, 0);
    Codi = new QLineEdit(capcalera);
    Codi->setObjectName(QStringLiteral("Codi"));
    Codi->setMaxLength(6);
    gc->addWidget(Codi, 0, 1);
    Descripcio = valor("Descripcio", 0, 2);
    etiqueta(QStringLiteral("Número de Documento"), 1, 0);
    Documento = new QLineEdit(capcalera);
    Documento->setObjectName(QStringLiteral("Documento"));
    Documento->setMaxLength(7);
    gc->addWidget(Documento, 1, 1);
    DDocumento = valor("DDocumento", 1, 2);
    LNUMDOC = valor("LNUMDOC", 2, 1);
    NomUsuari = valor("NomUsuari", 2, 2);
    LAlmacen = new QLabel(QStringLiteral("Número de Almacén"), capcalera);
    gc->addWidget(LAlmacen, 3, 0);
    Almacen = new QLineEdit(capcalera);
    Almacen->setObjectName(QStringLiteral("Almacen"));
    Almacen->setMaxLength(4);
    gc->addWidget(Almacen, 3, 1);
    MarcaTancat = valor("MarcaTancat", 0, 3);
    MarcaTancat->setStyleSheet(QStringLiteral("color: rgb(128,0,128); font-weight: bold"));
    principal->addWidget(capcalera);

    // The columns follow the company's line variables.
    {
        tZ72DadesDeThread* t = Principal();
        TKDOpcionsEspecials12 v12 = topc12_Cap;
        TKDOpcionsEspecials1 v1 = topc1_Cap;
        TKDOpcionsEspecials2 v2 = topc2_Cap;
        DonaOpcionsVariablesConsum(t, v12, v1, v2);
        ConfiguraColumnesConsum(v12, v1, v2, ValorOpcio(t, QStringLiteral("I_VEN_TIT")), ConfCol);
        OpcionsLinies = tKDOpcionsLiniesConsum::DeLEmpresa(t);
        if (t != nullptr)
            fLinies = std::make_unique<tKDFAICLinies>(*t, ConfCol, OpcionsLinies, 0);
    }
    // The header's warehouse only with several warehouses.
    LAlmacen->setVisible(OpcionsLinies.MultiMagatzem);
    Almacen->setVisible(OpcionsLinies.MultiMagatzem);
    Stocks.ConfiguraColumnes(nullptr, Col(fiCodi), OpcionsLinies.Caixes ? Col(fiCaixes) : -1, Col(fiQuantitat),
                             OpcionsLinies.MultiMagatzem ? Col(fiMagatzem) : -1, -1, Col(fiPartida), Col(fiData),
                             Col(fiStStock));
    Reixa = new QTableWidget(0, ConfCol.ColumnesTotals, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    for (int c = 0; c < ConfCol.ColumnesTotals; ++c) {
        const auto k = tKDFAICColumna(ConfCol.TipusDeColumna(c));
        Reixa->setHorizontalHeaderItem(c, new QTableWidgetItem(TitolColumnaConsum(k, ConfCol)));
        if (c >= ConfCol.ColumnesVisibles)
            Reixa->setColumnHidden(c, true);
        else
            Reixa->setColumnWidth(c, qMax(ConfCol.Amplada[k], 24));
    }
    Reixa->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(128,0,128); }"));
    principal->addWidget(Reixa, 1);

    auto* peu = new QFrame(this);
    peu->setObjectName(QStringLiteral("Peu"));
    auto* hp = new QHBoxLayout(peu);
    auto* sumes = new QLabel(QStringLiteral("SUMAS"), peu);
    sumes->setObjectName(QStringLiteral("LSumes"));
    hp->addWidget(sumes);
    hp->addStretch();
    TSumaI = new QLabel(peu);
    TSumaI->setObjectName(QStringLiteral("TSumaI"));
    hp->addWidget(TSumaI);
    principal->addWidget(peu);

    auto* botons = new QHBoxLayout;
    const auto boto = [&](const char* nom, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(nom));
        b->setAutoDefault(false);
        botons->addWidget(b);
        return b;
    };
    BotoNou = boto("BotoNou", QStringLiteral("Nuevo"));
    BotoAnterior = boto("BotoAnterior", QStringLiteral("Anterior"));
    BotoSeguent = boto("BotoSeguent", QStringLiteral("Siguiente"));
    BotoLinia = boto("BotoLinia", QStringLiteral("Añadir línea"));
    BotoRecepta = boto("BotoRecepta", QStringLiteral("Escandallo"));
    BotoExtres = boto("BotoExtres", QStringLiteral("Campos añadidos"));
    BotoImprimeix = boto("BotoImprimeix", QStringLiteral("Imprimir"));
    BotoGrava = boto("BotoGrava", QStringLiteral("Guardar"));
    BotoTanca = boto("BotoTanca", QStringLiteral("Cerrar"));
    BotoEsborra = boto("BotoEsborra", QStringLiteral("Eliminar"));
    principal->addLayout(botons);

    connect(BotoNou, &QPushButton::clicked, this, [this] { Nou(); });
    connect(BotoAnterior, &QPushButton::clicked, this, [this] { Mou(tKDMovimentConsum::Anterior); });
    connect(BotoSeguent, &QPushButton::clicked, this, [this] { Mou(tKDMovimentConsum::Seguent); });
    connect(BotoLinia, &QPushButton::clicked, this, [this] { AfegeixLinia(); });
    connect(BotoGrava, &QPushButton::clicked, this, [this] { Grava(); });
    connect(BotoTanca, &QPushButton::clicked, this, [this] { CommutaTancat(); });
    connect(BotoEsborra, &QPushButton::clicked, this, [this] { Esborra(); });
    connect(BotoRecepta, &QPushButton::clicked, this, [this] { DesplegaRecepta(); });
    connect(BotoExtres, &QPushButton::clicked, this, [this] { EditaCampsExtres(); });
    connect(BotoImprimeix, &QPushButton::clicked, this, [this] { Imprimeix(); });
    connect(Documento, &QLineEdit::returnPressed, this, [this] {
        if (Documento->text().trimmed().isEmpty())
            Nou();
        else
            Carrega();
    });
    connect(Almacen, &QLineEdit::editingFinished, this, [this] {
        if (Almacen->text().trimmed().isEmpty())
            Almacen->setText(QStringLiteral("0"));
        ActualitzaStock();
    });
    connect(Codi, &QLineEdit::returnPressed, this, [this] {
        Documento->setFocus();
        Mou(tKDMovimentConsum::Ultim);
    });
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int r, int c) { ValidaCellaEditada(r, c); });
    // Leaving a new article's cost or amount forwards unfolds it over its lots and description lines.
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this](int r, int c, int r0, int c0) {
        if (r0 < 0 || r0 != fDesplUltFila || (c0 != Col(fiPreu) && c0 != Col(fiImport)))
            return;
        if (r > r0 || (r == r0 && c > c0))
            DesplegaFila(r0);
        RefrescaBotons();
    });
    // F3 on the number, the lines on the clipboard and the quick entry.
    InstallaEinesConsum(this);
    Buida();
}

TKDFAIC::~TKDFAIC()
{
    AlliberaStock(false);
    if (KDFAIC == this)
        KDFAIC = nullptr;
}

bool TKDFAIC::TeBloqueig() const { return fBloqueig && !fBloqueig->LockedID().isEmpty(); }

tKDOpcionsConsum TKDFAIC::OpcionsConsum() const
{
    tKDOpcionsConsum o;
    o.Usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    if (tZ72DadesDeThread* t = Principal())
        o.IniciExercici = QDate(t->Exercici().toInt(), 1, 1);
    o.DescripcioLlarga = ConfCol.DescripcioLlarga;
    o.MultiMagatzem = OpcionsLinies.MultiMagatzem;
    return o;
}

void TKDFAIC::Avisa(const QString& parTexte)
{
    MostraMissatge(parTexte, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
}

bool TKDFAIC::Confirma(const QString& parTexte)
{
    return MostraMissatge(parTexte, mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) == mrYes;
}

void TKDFAIC::Buida()
{
    // Leaving the document: its pending movements go while its lock is still held.
    AlliberaStock();
    fBloqueig.reset();
    Document.reset();
    CampsExtres.clear();
    fNou = false;
    fDesplUltFila = -1;
    fDesplUltCodi.clear();
    const QSignalBlocker b(Reixa);
    Reixa->setRowCount(0);
    for (QLabel* l : {DDocumento, LNUMDOC, NomUsuari, MarcaTancat, TSumaI})
        l->clear();
    Almacen->clear();
    RefrescaBotons();
}

bool TKDFAIC::PrenBloqueig(qint64 parNumDoc)
{
    // The lock held until now stays when the new one cannot be taken.
    auto nou = std::make_unique<tZ72BDLock>();
    if (!nou->Get_Lock(IdBloqueigConsum(parNumDoc), tZ72BD_Empresa, OpcionsConsum().Usuari.left(10)))
        return false;
    fBloqueig = std::move(nou);
    return true;
}

void TKDFAIC::RefrescaBotons()
{
    const bool hiHa = Document.has_value();
    const bool canvia = hiHa && TeBloqueig() && TeDretModificar();
    const bool obert = canvia && !Document->Tancat;
    BotoLinia->setEnabled(obert);
    BotoGrava->setEnabled(obert);
    BotoTanca->setEnabled(canvia);
    BotoTanca->setText(hiHa && Document->Tancat ? QStringLiteral("Reabrir") : QStringLiteral("Cerrar"));
    BotoEsborra->setEnabled(obert);
    BotoAnterior->setEnabled(hiHa);
    BotoSeguent->setEnabled(hiHa);
    const int r = Reixa->currentRow();
    const QTableWidgetItem* codi = r >= 0 ? Reixa->item(r, Col(fiCodi)) : nullptr;
    BotoRecepta->setEnabled(obert && fLinies && codi != nullptr && fLinies->EsCompost(codi->text()));
    tZ72DadesDeThread* t = Principal();
    BotoExtres->setEnabled(canvia && t != nullptr && HiHaCampsExtraLinies(*t));
    BotoExtres->setText(CampsExtres.isEmpty() ? QStringLiteral("Campos añadidos") : QStringLiteral("Campos añadidos..."));
    BotoImprimeix->setEnabled(hiHa);
    Reixa->setEditTriggers(obert ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    Reixa->setEnabled(hiHa);
    Almacen->setEnabled(obert && AmbMagatzemCapcalera());
    LAlmacen->setEnabled(Almacen->isEnabled());
    MarcaTancat->setText(hiHa && Document->Tancat ? QStringLiteral("CERRADO") : QString());
}

bool TKDFAIC::Nou()
{
    const auto compte = Enter(Codi->text().isEmpty() ? QStringLiteral("0") : Codi->text());
    if (!compte || *compte < 0) {
        Avisa(QStringLiteral("El número de cuenta no es válido."));
        return false;
    }
    std::optional<qint64> teclejat;
    if (!Documento->text().trimmed().isEmpty()) {
        teclejat = Enter(Documento->text());
        if (!teclejat) {
            Avisa(QStringLiteral("El número de documento no es válido."));
            return false;
        }
    }
    qint64 numero = 0, numDoc = 0;
    QString error;
    if (!NumerosNouConsum(Connexio(), *compte, teclejat, numero, numDoc, &error)) {
        if (!error.isEmpty())
            Avisa(error);
        return false;
    }
    Buida();
    if (!PrenBloqueig(numDoc)) {
        Avisa(QStringLiteral("Otro usuario está creando un consumo con ese número. Inténtelo de nuevo."));
        return false;
    }
    tKDDocumentConsum d;
    d.Compte = *compte;
    d.Numero = numero;
    d.NumDoc = numDoc;
    {
        dal::Query q(Connexio(), QStringLiteral("SELECT C_NUM_VEN FROM KDCLI WHERE C_NUMERO=:pNumero"));
        q.SetParam(QStringLiteral("pNumero"), *compte);
        if (q.Open() && !q.Eof() && !q.Value(0).isNull())
            d.Venedor = q.Value(0).toLongLong();
    }
    Document = d;
    fNou = true;
    if (fLinies)
        fLinies->PosaCompte(*compte);
    // The account's warehouse (its own, else its salesman's, else 0).
    if (AmbMagatzemCapcalera()) {
        const auto c = LlegeixCompteRapida(Connexio(), *compte);
        Almacen->setText(QString::number(c ? c->Magatzem : 0));
    }
    Documento->setText(QString::number(numero));
    LNUMDOC->setText(QString::number(numDoc));
    if (*compte == 0)
        DDocumento->setText(DescripcioOrdreFabricacio(Connexio(), numero));
    AfegeixLinia();
    RefrescaBotons();
    return true;
}

bool TKDFAIC::MostraDocument(qint64 parNumDoc)
{
    const auto d = LlegeixConsum(Connexio(), parNumDoc);
    if (!d)
        return false;
    Buida();
    Document = d;
    Codi->setText(QString::number(d->Compte));
    Documento->setText(QString::number(d->Numero));
    LNUMDOC->setText(QString::number(d->NumDoc));
    NomUsuari->setText(d->Usuari);
    tKDFAICFiles files;
    for (const tKDLiniaConsum& l : d->Linies)
        files << FilaDeLinia(l, *d, ConfCol, OpcionsLinies);
    if (fLinies) {
        fLinies->PosaCompte(d->Compte);
        fLinies->CompletaCarrega(files);
    }
    {
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(0);
        Reixa->setRowCount(int(files.size()));
    }
    // Another workstation changing it leaves it to read only here.
    PrenBloqueig(d->NumDoc);
    for (int r = 0; r < files.size(); ++r)
        PosaFila(r, files[r]);
    if (AmbMagatzemCapcalera())
        Almacen->setText(QString::number(d->Linies.isEmpty() ? 0 : d->Linies.first().Magatzem));
    // The stored lines are the pending stock's baseline.
    Stocks.CarregaKDLIN(tKDReixaStockTaula(Reixa), CanalConsum, SerieConsum, int(d->NumDoc), MagatzemCapcalera(),
                        DataTreball());
    DDocumento->setText(d->Compte == 0 ? DescripcioOrdreFabricacio(Connexio(), d->NumDoc)
                                       : (d->Linies.isEmpty() ? QString() : d->Linies.first().Descripcio));
    CampsExtres.clear();
    if (tZ72DadesDeThread* t = Principal(); t != nullptr && HiHaCampsExtraLinies(*t)) {
        tKDCampsExtraLinies valors;
        tKDDocumentCampsExtra doc{CanalConsum, SerieConsum, d->NumDoc, false};
        if (CarregaCampsExtraLinies(*t, doc, valors))
            CampsExtres = valors.Camps;
    }
    fDesplUltFila = -1;
    CalculaSumes();
    RefrescaBotons();
    return true;
}

bool TKDFAIC::Carrega()
{
    const auto compte = Enter(Codi->text().isEmpty() ? QStringLiteral("0") : Codi->text());
    const auto numero = Enter(Documento->text());
    if (!compte || !numero) {
        Avisa(QStringLiteral("El número de documento no es válido."));
        return false;
    }
    const auto numDoc = BuscaConsum(Connexio(), *compte, *numero);
    if (!numDoc) {
        // An unknown number starts a new document with it.
        return Nou();
    }
    return MostraDocument(*numDoc);
}

bool TKDFAIC::Mou(tKDMovimentConsum parMoviment)
{
    const auto compte = Enter(Codi->text().isEmpty() ? QStringLiteral("0") : Codi->text());
    if (!compte)
        return false;
    const auto numDoc = MouConsum(Connexio(), *compte, Document ? Document->NumDoc : 0, parMoviment);
    return numDoc && MostraDocument(*numDoc);
}

void TKDFAIC::AfegeixLinia()
{
    const int r = Reixa->rowCount();
    {
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(r + 1);
    }
    tKDFAICFila f;
    f[fiStStock] = QStringLiteral("1");
    f[fiTancat] = Document && Document->Tancat ? QStringLiteral("1") : QStringLiteral("0");
    f[fiVenedor] = VenedorCompte();
    PosaFila(r, f);
    Reixa->setCurrentCell(r, Col(fiData));
}

void TKDFAIC::CalculaSumes()
{
    Money suma;
    bool alguna = false;
    for (int r = 0; r < Reixa->rowCount(); ++r) {
        const QString import = Cella(Reixa, r, Col(fiImport));
        alguna = alguna || !import.isEmpty();
        suma += TextAMoneda(import);
    }
    TSumaI->setText(Document && alguna ? NumText(suma, 2) : QString());
}

tKDFAICFiles TKDFAIC::Files() const
{
    tKDFAICFiles files;
    for (int r = 0; r < Reixa->rowCount(); ++r) {
        tKDFAICFila f;
        for (int k = 0; k < kKDFAICNumColumnes; ++k)
            if (ConfCol.Posicio[k] >= 0) {
                const QTableWidgetItem* i = Reixa->item(r, ConfCol.Posicio[k]);
                f[k] = i ? i->text() : QString();
            }
        files << f;
    }
    return files;
}

void TKDFAIC::PosaFila(int r, const tKDFAICFila& f)
{
    const QSignalBlocker b(Reixa);
    const bool tancat = Document && Document->Tancat;
    const bool canvia = Document && TeBloqueig() && TeDretModificar() && !tancat;
    for (int k = 0; k < kKDFAICNumColumnes; ++k) {
        const auto tipus = tKDFAICColumna(k);
        const bool editable = canvia && fLinies && fLinies->Editable(f, tipus, tancat);
        PosaCella(Reixa, r, Col(tipus), k, f[k], editable);
    }
}

void TKDFAIC::PintaFila(int r)
{
    const tKDFAICFiles files = Files();
    if (r >= 0 && r < files.size())
        PosaFila(r, files[r]);
}

QDate TKDFAIC::DataTreball() const
{
    return ExisteixGLOB() && GLOB().DataUsuari().isValid() ? GLOB().DataUsuari().date() : QDate::currentDate();
}

QString TKDFAIC::VenedorCompte() const
{
    return Document && Document->Venedor >= 0 ? QString::number(Document->Venedor) : QString();
}

bool TKDFAIC::AmbMagatzemCapcalera() const { return OpcionsLinies.MultiMagatzem && !ConfCol.Te(fiMagatzem); }

int TKDFAIC::MagatzemCapcalera() const
{
    return AmbMagatzemCapcalera() ? int(Enter(Almacen->text()).value_or(0)) : 0;
}

void TKDFAIC::ActualitzaStock()
{
    // A negative number moves no stock; a closed or another workstation's document takes no changes.
    if (!Document || !TeBloqueig() || Document->Tancat || Document->Numero < 0 || !TeDretModificar() ||
        !EmpresaConnectada(Principal()))
        return;
    try {
        // Renumbered at a save that then failed: the movements move to the new number.
        if (fNumDocPendents != 0 && fNumDocPendents != Document->NumDoc) {
            Stocks.Finalitza(CanalConsum, SerieConsum, int(fNumDocPendents));
            Stocks.PosaKDMOVEnBlanc();
        }
        fNumDocPendents = Document->NumDoc;
        Stocks.Actualitza(tKDReixaStockTaula(Reixa), CanalConsum, SerieConsum, int(Document->NumDoc),
                          MagatzemCapcalera(), DataTreball());
    } catch (const std::exception& e) {
        Avisa(QStringLiteral("No se han podido anotar las existencias pendientes.\n") + QString::fromUtf8(e.what()));
    }
}

void TKDFAIC::AlliberaStock(bool parAvisa)
{
    Stocks.PosaStockTotEnBlanc();
    const qint64 numDoc = std::exchange(fNumDocPendents, 0);
    if (numDoc == 0 || !EmpresaConnectada(Principal()))
        return;
    try {
        Stocks.Finalitza(CanalConsum, SerieConsum, int(numDoc));
    } catch (const std::exception& e) {
        if (parAvisa)
            Avisa(QStringLiteral("No se han podido borrar las existencias pendientes.\n") + QString::fromUtf8(e.what()));
    }
}

bool TKDFAIC::EscriuCella(int r, tKDFAICColumna k, const QString& parValor)
{
    QTableWidgetItem* i = Reixa->item(r, Col(k));
    if (i == nullptr || !(i->flags() & Qt::ItemIsEditable))
        return false;
    Reixa->setCurrentCell(r, Col(k));
    fMissatgeCellaRefusada.clear();
    i->setText(parValor);  // checked by ValidaCellaEditada
    return fMissatgeCellaRefusada.isEmpty();
}

void TKDFAIC::ValidaCellaEditada(int r, int c)
{
    const int k = ConfCol.TipusDeColumna(c);
    if (k < 0 || !fLinies || !Document || Reixa->item(r, c) == nullptr)
        return;
    fMissatgeCellaRefusada.clear();
    // The cell holds the typed text; the check sees the row as it was before it.
    tKDFAICFiles files = Files();
    QString valor = files[r][k];
    const QString teclejat = valor.trimmed();
    // Typed by the user: the cell's editor is still open while it hands over its text.
    const bool editor = Reixa->indexWidget(Reixa->model()->index(r, c)) != nullptr;
    const QString anterior = Reixa->item(r, c)->data(Qt::UserRole).toString();
    files[r][k] = anterior;
    fLinies->PosaCompte(Document->Compte);
    tKDResultatCella res = fLinies->ValidaCella(files, r, tKDFAICColumna(k), valor, DataTreball(), VenedorCompte(),
                                                Document->Tancat);
    if (res == tKDResultatCella::PartidaDesconeguda && Confirma(fLinies->Missatge()))
        res = fLinies->ValidaCella(files, r, tKDFAICColumna(k), valor, DataTreball(), VenedorCompte(), Document->Tancat,
                                   true);
    if (res == tKDResultatCella::Acceptada) {
        if (k == fiCodi) {
            if (!fLinies->ComentariArticle().isEmpty())
                Avisa(fLinies->ComentariArticle());
            if (valor != anterior.trimmed().toUpper()) {
                fDesplUltFila = r;
                fDesplUltCodi = anterior;
            }
        }
        PosaFila(r, files[r]);
    } else {
        fMissatgeCellaRefusada = fLinies->Missatge().isEmpty() ? QStringLiteral("?") : fLinies->Missatge();
        if (res != tKDResultatCella::PartidaDesconeguda && !fLinies->Missatge().isEmpty())
            Avisa(fLinies->Missatge());
        // A price beyond its limits shows the limit; an unknown article empties the code; any
        // other refusal puts the cell back as it was.
        tKDFAICFila fila = files[r];
        if (k == fiPreu || res == tKDResultatCella::ArticleDesconegut)
            fila[k] = valor;
        PosaFila(r, fila);
        // An unknown article typed by the user: once the editor has closed, the articles' search
        // opens from what was typed and its pick goes into the cell.
        if (res == tKDResultatCella::ArticleDesconegut && editor && !teclejat.isEmpty())
            QMetaObject::invokeMethod(
                this,
                [this, r, teclejat] {
                    if (auto* eines = findChild<tKDEinesConsum*>(); eines && Document)
                        eines->BuscaArticleDesconegut(r, teclejat);
                },
                Qt::QueuedConnection);
    }
    CalculaSumes();
    RefrescaBotons();
    ActualitzaStock();
}

void TKDFAIC::DesplegaFila(int r)
{
    if (!fLinies || !Document || r != fDesplUltFila)
        return;
    tKDFAICFiles files = Files();
    if (r >= files.size() || files[r][fiCodi].trimmed().toUpper() == fDesplUltCodi.trimmed().toUpper())
        return;
    const int fi = fLinies->Desplega(files, r);
    fDesplUltCodi = files[r][fiCodi];
    fDesplUltFila = fi;
    {
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(int(files.size()));
    }
    for (int i = r; i < files.size(); ++i)
        PosaFila(i, files[i]);
    CalculaSumes();
    ActualitzaStock();
}

bool TKDFAIC::DesplegaRecepta()
{
    const int r = Reixa->currentRow();
    if (!fLinies || !Document || Document->Tancat || !TeBloqueig() || r < 0 ||
        !fLinies->EsCompost(Files().value(r)[fiCodi]))
        return false;
    tKDFAICFiles files = Files();
    fLinies->PosaCompte(Document->Compte);
    const int fi = fLinies->DesplegaRecepta(files, r);
    if (fi == r && files[r][fiCodi] == Files()[r][fiCodi])
        return false;
    {
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(int(files.size()));
    }
    for (int i = r; i < files.size(); ++i)
        PosaFila(i, files[i]);
    fDesplUltFila = -1;
    AfegeixLinia();
    CalculaSumes();
    RefrescaBotons();
    ActualitzaStock();
    return true;
}

bool TKDFAIC::Grava()
{
    if (!Document || !TeBloqueig() || Document->Tancat)
        return false;
    tKDDocumentConsum d = *Document;
    d.Linies.clear();
    if (AmbMagatzemCapcalera())
        d.Magatzem = MagatzemCapcalera();
    tKDFAICFiles files = Files();
    // Trailing rows with nothing in them are not lines.
    while (!files.isEmpty() && FilaBuida(files.last()) && files.last()[fiQuantitat].trimmed().isEmpty())
        files.removeLast();
    for (int r = 0; r < files.size(); ++r) {
        tKDFAICFila& f = files[r];
        if (FilaBuida(f) && f[fiQuantitat].trimmed().isEmpty())
            continue;
        if (fLinies && !fLinies->ValidaFila(files, r, DataTreball())) {
            Avisa(fLinies->Missatge());
            Reixa->setCurrentCell(r, Col(fiData));
            return false;
        }
        tKDLiniaConsum l = LiniaDeFila(f, ConfCol, OpcionsLinies);
        // The article completes a blank description and section; one that no longer exists is
        // offered for creation by the save.
        if (EsArticleReal(l.Codi)) {
            dal::Query q(Connexio(), QStringLiteral("SELECT A_DESCRIP, A_SECCION FROM KDART WHERE A_CODIGO=:pCodi"));
            q.SetParam(QStringLiteral("pCodi"), l.Codi);
            if (q.Open() && !q.Eof()) {
                if (l.Descripcio.trimmed().isEmpty())
                    l.Descripcio = q.Value(0).toString().trimmed();
                if (l.Seccio.isEmpty())
                    l.Seccio = q.Value(1).isNull() ? QString() : q.Value(1).toString();
            }
        }
        l.Descripcio = l.Descripcio.left(ConfCol.DescripcioLlarga ? 2 * LongitudDescripcioConsum : LongitudDescripcioConsum);
        d.Linies << l;
    }
    QString error;
    tKDOpcionsConsum opcions = OpcionsConsum();
    opcions.NomesNumeroLliure = fNou;
    // The lines' extra fields stay on the rows, written in the save's own transaction.
    opcions.CampsExtra = Principal();
    opcions.OnAbansCampsExtra = OnAbansCampsExtra;
    // Masters the lines name that do not exist are created when the user agrees.
    opcions.OnConfirmaMestres = [this](const QStringList& parFalten) {
        return Confirma(QStringLiteral("No existen estas fichas: %1.\n¿Desea crearlas y guardar el consumo?")
                            .arg(parFalten.join(QStringLiteral(", "))));
    };
    // A new document whose internal number was taken meanwhile gets the next free numbers; a few
    // tries, then the user is told.
    for (int intent = 0;; ++intent) {
        bool ocupat = false;
        if (GravaConsum(Connexio(), d, opcions, OpcionsLinies.NumerosSerie && ConfCol.Te(fiNumFabricacio), &error, &ocupat))
            break;
        if (!ocupat) {
            Avisa(QStringLiteral("No se ha podido guardar el consumo.\n") + error);
            return false;
        }
        qint64 numero = 0, numDoc = 0;
        if (intent + 1 >= kIntentsNumeracioConsum ||
            !NumerosNouConsum(Connexio(), d.Compte, std::nullopt, numero, numDoc, &error) || !PrenBloqueig(numDoc)) {
            Avisa(QStringLiteral("No se ha podido dar número al consumo. Inténtelo de nuevo."));
            RefrescaBotons();
            return false;
        }
        d.Numero = numero;
        d.NumDoc = numDoc;
        Document->Numero = numero;
        Document->NumDoc = numDoc;
        Documento->setText(QString::number(numero));
        LNUMDOC->setText(QString::number(numDoc));
    }
    fNou = false;
    return MostraDocument(d.NumDoc);
}

bool TKDFAIC::DialegCampsExtres(MemoryTable* parValors)
{
    return MostraCampsExtraLinies(parValors, QStringLiteral("KDLIN"), kColorConsum, OperacioConsums) == mrOk;
}

bool TKDFAIC::EditaCampsExtres()
{
    tZ72DadesDeThread* t = Principal();
    if (!Document || !TeBloqueig() || !TeDretModificar() || t == nullptr || !HiHaCampsExtraLinies(*t))
        return false;
    const tKDDocumentCampsExtra doc{CanalConsum, SerieConsum, Document->NumDoc, false};
    tKDCampsExtraLinies valors;
    QString error;
    if (!CarregaCampsExtraLinies(*t, doc, valors, &error)) {
        Avisa(error);
        return false;
    }
    if (!DialegCampsExtres(valors.Taula))
        return false;
    if (!GravaCampsExtraLinies(*t, doc, valors, &error)) {
        Avisa(error);
        return false;
    }
    CampsExtres = valors.Camps;
    return true;
}

tZ72Opcions TKDFAIC::OpcionsImpressio(bool parDirecta) const
{
    tZ72Opcions o;
    if (!Document)
        return o;
    const auto L = [](const char* t) { return QString::fromLatin1(t); };
    if (QApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        o.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), L("S"));
    if (parDirecta)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    o.fPosaValorOpcio(L("Canal"), CanalConsum);
    o.fPosaValorOpcio(L("Serie"), SerieConsum);
    // The document is its internal number; the number the user knows is shown on the print.
    o.fPosaValorOpcio(L("NumeroDocumento"), QString::number(Document->NumDoc));
    o.fPosaValorOpcio(L("NumeroDocumentoaMostrar"), QString::number(Document->Numero));
    tKDVECLImpressio def;
    QString grup, format;
    int impressora = 0, safata = 0;
    def.KDVECIdentificaFormatLLista(Principal(), L("C0"), false, grup, format, impressora, safata);
    o.fPosaValorOpcio(L("GrupoFormatos"), (ExisteixGLOB() ? GLOB().Programa2() : L("VQ")) + grup);
    if (impressora != 0)
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    if (safata != 0)
        o.fPosaValorOpcio(L("{NumeroBandeja}"), safata);
    if (IdiomesActius(Principal())) {
        dal::Query q(Connexio(), L("SELECT C_IDIOMA FROM KDCLI WHERE C_NUMERO = :pNUMERO"));
        q.SetParam(L("pNUMERO"), Document->Compte);
        if (q.Open() && !q.Eof() && q.Value(0).toInt() > 0)
            o.fPosaValorOpcio(L("{NumeroIdioma}"), q.Value(0).toInt());
    }
    o.fPosaValorOpcio(L("Color"), kColorConsum);
    o.fPosaValorOpcio(L("TituloClienteoProveedor"), QStringLiteral("Cliente"));
    o.fPosaValorOpcio(L("NumeroClienteProveedor"), QString::number(Document->Compte));
    o.fPosaValorOpcio(L("DescripcionClienteProveedor"), Descripcio->text().trimmed());
    o.fPosaValorOpcio(L("TituloTipoDocumento"), QStringLiteral("Consumo"));
    o.fPosaValorOpcio(L("TituloCompraoVenta"), QString());
    o.fPosaValorOpcio(L("CaptionVentana"), windowTitle());
    return o;
}

bool TKDFAIC::Imprimeix()
{
    if (!Document || NivellAccesOperacio(OperacioConsums) == AcNingun)
        return false;
    const tZ72Opcions o = OpcionsImpressio(false);
    if (OnImprimeix) {
        OnImprimeix(o);
        return true;
    }
    MostraImpressioConsum(o, OperacioConsums, 4405);
    return true;
}

bool TKDFAIC::CommutaTancat()
{
    if (!Document || !TeBloqueig())
        return false;
    QString error;
    if (!TancaConsum(Connexio(), Document->NumDoc, !Document->Tancat, &error)) {
        Avisa(error);
        return false;
    }
    return MostraDocument(Document->NumDoc);
}

bool TKDFAIC::Esborra()
{
    if (!Document || !TeBloqueig() || Document->Tancat)
        return false;
    if (!Confirma(QStringLiteral("¿Desea eliminar el consumo %1?").arg(Document->Numero)))
        return false;
    QString error;
    if (!EsborraConsum(Connexio(), Document->NumDoc, &error)) {
        Avisa(QStringLiteral("No se ha podido eliminar el consumo.\n") + error);
        return false;
    }
    Buida();
    Documento->clear();
    return true;
}

void TKDFAIC::KDMostraConsum(const QString& parClient, const QString& parNumero)
{
    if (NivellAccesOperacio(OperacioConsums) == AcNingun)
        return;
    MostraConsums();
    if (KDFAIC == nullptr)
        return;
    KDFAIC->Codi->setText(parClient.trimmed());
    KDFAIC->Documento->setText(parNumero.trimmed());
    KDFAIC->Carrega();
}

void MostraConsums() { ObreFinestraMDI(KDFAIC, OperacioConsums); }
