#include "KD.Operacions.Consums.h"

#include "KD.Operacions.Consums.Eines.h"

#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TKDFAIC* KDFAIC = nullptr;

namespace {

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
dal::Connection& Connexio() { return Principal()->ConnexioEmpresa(); }

QString Cella(QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text().trimmed() : QString();
}

void PosaCella(QTableWidget* g, int r, int c, const QString& t, bool editable = true)
{
    auto* i = new QTableWidgetItem(t);
    if (!editable)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    if (c >= TKDFAIC::cQuantitat)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(r, c, i);
}

// An integer typed by the user: digits with an optional leading minus; none otherwise.
std::optional<qint64> Enter(const QString& parText)
{
    bool ok = false;
    const qint64 n = parText.trimmed().toLongLong(&ok);
    return ok && qAbs(n) < LimitNumeroConsum ? std::optional<qint64>(n) : std::nullopt;
}

// A number as the user reads and types it (the local decimal separator, no thousands).
QString NumText(Money m, int decimals)
{
    return QString::number(m.toDouble(), 'f', decimals).replace(u'.', DonaSeparadorDecimal());
}

}  // namespace

TKDFAIC::TKDFAIC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDFAIC"));
    setWindowTitle(QStringLiteral("Gestión de Consumos"));
    setMinimumSize(760, 420);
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
    MarcaTancat = valor("MarcaTancat", 0, 3);
    MarcaTancat->setStyleSheet(QStringLiteral("color: rgb(128,0,128); font-weight: bold"));
    principal->addWidget(capcalera);

    Reixa = new QTableWidget(0, NumColumnes, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"), QStringLiteral("Coste"),
         QStringLiteral("Importe")});
    Reixa->horizontalHeader()->setSectionResizeMode(cDescripcio, QHeaderView::Stretch);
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
    connect(Documento, &QLineEdit::returnPressed, this, [this] {
        if (Documento->text().trimmed().isEmpty())
            Nou();
        else
            Carrega();
    });
    connect(Codi, &QLineEdit::returnPressed, this, [this] {
        Documento->setFocus();
        Mou(tKDMovimentConsum::Ultim);
    });
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (c == cQuantitat || c == cCost) {
            const QSignalBlocker b(Reixa);
            const Money import = Money::fromDouble(TextAMoneda(Cella(Reixa, r, cQuantitat)).toDouble() *
                                                   TextAMoneda(Cella(Reixa, r, cCost)).toDouble());
            PosaCella(Reixa, r, cImport, NumText(import, 2), false);
            CalculaSumes();
        }
    });
    // F3 on the number, the lines on the clipboard and the quick entry.
    InstallaEinesConsum(this);
    Buida();
}

TKDFAIC::~TKDFAIC()
{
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
    fBloqueig.reset();
    Document.reset();
    const QSignalBlocker b(Reixa);
    Reixa->setRowCount(0);
    for (QLabel* l : {DDocumento, LNUMDOC, NomUsuari, MarcaTancat, TSumaI})
        l->clear();
    RefrescaBotons();
}

bool TKDFAIC::PrenBloqueig(qint64 parNumDoc)
{
    fBloqueig = std::make_unique<tZ72BDLock>();
    if (!fBloqueig->Get_Lock(IdBloqueigConsum(parNumDoc), tZ72BD_Empresa, OpcionsConsum().Usuari.left(10))) {
        fBloqueig.reset();
        return false;
    }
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
    Reixa->setEditTriggers(obert ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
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
    Document = d;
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
    {
        const QSignalBlocker b(Reixa);
        Reixa->setRowCount(int(d->Linies.size()));
        for (int r = 0; r < d->Linies.size(); ++r) {
            const tKDLiniaConsum& l = d->Linies[r];
            const bool article = !l.Codi.isEmpty() && l.Codi != QLatin1String("0");
            PosaCella(Reixa, r, cCodi, l.Codi);
            PosaCella(Reixa, r, cDescripcio, l.Descripcio);
            PosaCella(Reixa, r, cQuantitat, article ? NumText(l.Quantitat, 3) : QString());
            PosaCella(Reixa, r, cCost, article ? NumText(l.Cost, 4) : QString());
            PosaCella(Reixa, r, cImport,
                      article ? NumText(Money::fromDouble(l.Quantitat.toDouble() * l.Cost.toDouble()), 2) : QString(), false);
        }
    }
    DDocumento->setText(d->Compte == 0 ? DescripcioOrdreFabricacio(Connexio(), d->NumDoc)
                                       : (d->Linies.isEmpty() ? QString() : d->Linies.first().Descripcio));
    // Another workstation changing it leaves it to read only here.
    PrenBloqueig(d->NumDoc);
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
    const QSignalBlocker b(Reixa);
    const int r = Reixa->rowCount();
    Reixa->setRowCount(r + 1);
    for (int c = 0; c < NumColumnes; ++c)
        PosaCella(Reixa, r, c, QString(), c != cImport);
    Reixa->setCurrentCell(r, cCodi);
}

void TKDFAIC::CalculaSumes()
{
    Money suma;
    for (int r = 0; r < Reixa->rowCount(); ++r)
        suma += TextAMoneda(Cella(Reixa, r, cImport));
    TSumaI->setText(Document ? NumText(suma, 2) : QString());
}

bool TKDFAIC::Grava()
{
    if (!Document || !TeBloqueig() || Document->Tancat)
        return false;
    tKDDocumentConsum d = *Document;
    d.Linies.clear();
    const QDate data = ExisteixGLOB() && GLOB().DataUsuari().isValid() ? GLOB().DataUsuari().date() : QDate::currentDate();
    for (int r = 0; r < Reixa->rowCount(); ++r) {
        tKDLiniaConsum l;
        l.Codi = Cella(Reixa, r, cCodi).toUpper();
        l.Descripcio = Cella(Reixa, r, cDescripcio);
        if (l.Codi.isEmpty() && l.Descripcio.isEmpty())
            continue;
        if (!l.Codi.isEmpty() && l.Codi != QLatin1String("0")) {
            dal::Query q(Connexio(), QStringLiteral("SELECT A_DESCRIP, A_SECCION, A_P_COMPRA FROM KDART WHERE A_CODIGO=:pCodi"));
            q.SetParam(QStringLiteral("pCodi"), l.Codi);
            if (!q.Open() || q.Eof()) {
                Avisa(QStringLiteral("El artículo %1 no existe.").arg(l.Codi));
                Reixa->setCurrentCell(r, cCodi);
                return false;
            }
            if (l.Descripcio.isEmpty())
                l.Descripcio = q.Value(0).toString().trimmed();
            l.Seccio = q.Value(1).isNull() ? QString() : q.Value(1).toString();
        }
        l.Descripcio = l.Descripcio.left(LongitudDescripcioConsum);
        l.Quantitat = TextAMoneda(Cella(Reixa, r, cQuantitat));
        l.Cost = TextAMoneda(Cella(Reixa, r, cCost));
        l.Data = data;
        d.Linies << l;
    }
    QString error;
    if (!GravaConsum(Connexio(), d, OpcionsConsum(), false, &error)) {
        Avisa(QStringLiteral("No se ha podido guardar el consumo.\n") + error);
        return false;
    }
    return MostraDocument(d.NumDoc);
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
    MostraConsums();
    if (KDFAIC == nullptr)
        return;
    KDFAIC->Codi->setText(parClient.trimmed());
    KDFAIC->Documento->setText(parNumero.trimmed());
    KDFAIC->Carrega();
}

void MostraConsums() { ObreFinestraMDI(KDFAIC, OperacioConsums); }
