#include "VQ.Reserves.Manteniment.h"

#include "VQ.Operacions.TPC_B.h"
#include "VQ.Reserves.Informes.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Dates.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString L(const char* t)
{
    return QString::fromLatin1(t);
}
QString Tx(int id, const char* reserva)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(reserva));
}

TVQRMMF* VQRMMF = nullptr;

constexpr int RolAnterior = Qt::UserRole + 1;

tZ72DadesDeThread* Principal()
{
    return ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal.get() : nullptr;
}

QDate DataTreball()
{
    tZ72DadesDeThread* t = Principal();
    const QDate d = t ? t->DataUsuari().date() : QDate();
    return d.isValid() ? d : QDate::currentDate();
}

QString CodiUsuari()
{
    tZ72DadesDeThread* t = Principal();
    return t ? t->LUsuari().trimmed() : QString();
}

QDateEdit* EditData(QWidget* parPare, const QDate& parData)
{
    auto* e = new QDateEdit(parData, parPare);
    e->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    e->setCalendarPopup(true);
    return e;
}

QComboBox* ComboServeis(QWidget* parPare)
{
    auto* c = new QComboBox(parPare);
    const QStringList noms = NomsServeisReserves();
    c->addItem(noms.value(0), ServeiDinar);
    c->addItem(noms.value(1), ServeiSopar);
    return c;
}

}  // namespace

int MissatgeReserves(const QString& parTexte, int parTipus, int parBotons)
{
    if (OnMissatgeReserves)
        return OnMissatgeReserves(parTexte, parTipus, parBotons);
    const int defecte = (parBotons & 1) ? bdSi : bdAceptar;
    return MostraMissatge(parTexte, parTipus, parBotons, 0, Tx(50100, "Reservas"), defecte);
}

TVQRMMF::TVQRMMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQRMMF"));
    setWindowTitle(Tx(50100, "Reservas"));
    auto* v = new QVBoxLayout(this);
    auto* capcalera = new QHBoxLayout;
    Codi = EditData(this, DataTreball());
    Codi->setObjectName(QStringLiteral("Codi"));
    ComboServei = ComboServeis(this);
    ComboServei->setObjectName(QStringLiteral("ComboServei"));
    auto* lData = new QLabel(Tx(50102, "&Fecha"), this);
    lData->setBuddy(Codi);
    auto* lServei = new QLabel(Tx(50103, "&Servicio"), this);
    lServei->setBuddy(ComboServei);
    BotoCarrega = new QPushButton(Tx(50120, "Ver"), this);
    BotoCarrega->setObjectName(QStringLiteral("BotoCarrega"));
    BotoAnterior = new QPushButton(QStringLiteral("<"), this);
    BotoAnterior->setObjectName(QStringLiteral("BotoAnterior"));
    BotoSeguent = new QPushButton(QStringLiteral(">"), this);
    BotoSeguent->setObjectName(QStringLiteral("BotoSeguent"));
    for (QWidget* w : std::initializer_list<QWidget*>{lData, Codi, lServei, ComboServei, BotoCarrega, BotoAnterior,
                                                      BotoSeguent})
        capcalera->addWidget(w);
    capcalera->addStretch();
    v->addLayout(capcalera);

    Reixa = new QTableWidget(0, 8, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setHorizontalHeaderLabels({Tx(50110, "Cliente"), Tx(50111, "Nombre"), Tx(50112, "Pers."),
                                      Tx(50113, "Mesa"), Tx(50114, "Hora"), Tx(50115, "Observaciones"), QString(),
                                      QString()});
    Reixa->setColumnHidden(colLinia, true);
    Reixa->setColumnHidden(colUsuari, true);
    Reixa->setColumnWidth(colClient, 60);
    Reixa->setColumnWidth(colNom, 220);
    Reixa->setColumnWidth(colPersones, 45);
    Reixa->setColumnWidth(colTaula, 45);
    Reixa->setColumnWidth(colHora, 55);
    Reixa->horizontalHeader()->setStretchLastSection(false);
    Reixa->horizontalHeader()->setSectionResizeMode(colObservacio, QHeaderView::Stretch);
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Reixa->setStyleSheet(QStringLiteral("QHeaderView::section { color: #800080; font-weight: bold; }"));
    v->addWidget(Reixa, 1);

    auto* peu = new QHBoxLayout;
    LSumes = new QLabel(Tx(60020, "SUMAS"), this);
    LSumes->setObjectName(QStringLiteral("LSumes"));
    SumaPersones = new QLabel(this);
    SumaPersones->setObjectName(QStringLiteral("SumaPersones"));
    SumaLinies = new QLabel(this);
    SumaLinies->setObjectName(QStringLiteral("SumaLinies"));
    NomUsuari = new QLabel(this);
    NomUsuari->setObjectName(QStringLiteral("NomUsuari"));
    QFont fixa(QStringLiteral("DejaVu Sans Mono"));
    fixa.setBold(true);
    SumaPersones->setFont(fixa);
    SumaLinies->setFont(fixa);
    // Room for the figures, so the footer does not move while they change.
    SumaPersones->setMinimumWidth(QFontMetrics(fixa).horizontalAdvance(QStringLiteral("99999")));
    SumaLinies->setMinimumWidth(QFontMetrics(fixa).horizontalAdvance(QStringLiteral("9999")));
    peu->addWidget(LSumes);
    peu->addWidget(SumaPersones);
    peu->addWidget(SumaLinies);
    peu->addStretch();
    peu->addWidget(NomUsuari);
    v->addLayout(peu);

    auto* botons = new QHBoxLayout;
    const auto boto = [this, botons](const char* nom, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        botons->addWidget(b);
        return b;
    };
    BotoAfegeix = boto("BotoAfegeix", Tx(50122, "Añadir línea"));
    BotoEsborra = boto("BotoEsborra", Tx(50123, "Borrar línea"));
    BotoCopia = boto("BotoCopia", Tx(50124, "Copiar"));
    BotoEnganxa = boto("BotoEnganxa", Tx(50125, "Pegar"));
    BotoImprimeix = boto("BotoImprimeix", Tx(50126, "Imprimir (F4)"));
    BotoPurga = boto("BotoPurga", Tx(50121, "Depurar reservas"));
    botons->addStretch();
    BotoGrava = boto("BotoGrava", Tx(50127, "Grabar"));
    BotoBuida = boto("BotoBuida", Tx(50128, "Cancelar"));
    BotoTanca = boto("BotoTanca", Tx(50129, "Salir"));
    v->addLayout(botons);

    connect(BotoCarrega, &QPushButton::clicked, this, [this] { CarregaDia(); });
    connect(BotoAnterior, &QPushButton::clicked, this, [this] { Mou(false); });
    connect(BotoSeguent, &QPushButton::clicked, this, [this] { Mou(true); });
    connect(BotoAfegeix, &QPushButton::clicked, this, [this] { AfegeixLinia(); });
    connect(BotoEsborra, &QPushButton::clicked, this, [this] { EsborraLinia(); });
    connect(BotoCopia, &QPushButton::clicked, this, [this] { Copia(); });
    connect(BotoEnganxa, &QPushButton::clicked, this, [this] { Enganxa(); });
    connect(BotoImprimeix, &QPushButton::clicked, this, [this] { Imprimeix(); });
    connect(BotoPurga, &QPushButton::clicked, this, [this] { Purga(); });
    connect(BotoGrava, &QPushButton::clicked, this, [this] { Grava(); });
    connect(BotoBuida, &QPushButton::clicked, this, [this] { Buida(); });
    connect(BotoTanca, &QPushButton::clicked, this, [this] { close(); });
    connect(Reixa, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!fOmplint && it)
            ValidaCela(it->row(), it->column());
    });
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this] { MostraNomUsuari(); });
    connect(Reixa, &QTableWidget::itemSelectionChanged, this, [this] { Habilita(); });
    resize(860, 520);
}

TVQRMMF::~TVQRMMF()
{
    if (VQRMMF == this)
        VQRMMF = nullptr;
}

void TVQRMMF::FormCreate()
{
    TZ72FinestraF::FormCreate();
    TZ72MainF::PosaIconaFinestraSegonsTag(this, OperacioReserves);
    VQRMMF = this;
    Buida();
}

bool TVQRMMF::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_PotTancarTaules)) {
        static_cast<tZ72MissatgeEvent*>(e)->Resultat = (Estat == etAlta || Estat == etModificant) && isVisible() ? 0 : -1;
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_TancaTaules) || e->type() == tZ72MissatgeEvent::Tipus(WM_TancaFinestra)) {
        close();
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_ObraTaules))
        return true;
    return TZ72FinestraF::event(e);
}

TVQRMMF* TVQRMMF::Obert()
{
    return VQRMMF;
}

void TVQRMMF::MostraReserves()
{
    ObreFinestraMDI(VQRMMF, OperacioReserves);
}

void TVQRMMF::VQMostraReserva(const QString& parDia, const QString& parServei)
{
    try {
        if (NivellAccesOperacio(OperacioReserves) == AcNingun)
            return;
        if (VQRMMF && VQRMMF->Estat != etBuit && VQRMMF->Estat != etMostra) {
            VQRMMF->raise();
            QApplication::beep();
            return;
        }
        ObreFinestraMDI(VQRMMF, OperacioReserves);
        if (!VQRMMF)
            return;
        QDate d = QDate::fromString(parDia, QStringLiteral("dd/MM/yy"));
        if (d.isValid() && d.year() < 1950)
            d = d.addYears(100);
        if (d.isValid())
            VQRMMF->Codi->setDate(d);
        VQRMMF->PosaServei(parServei.trimmed() == ServeiDinar ? ServeiDinar : ServeiSopar);
        VQRMMF->CarregaDia();
    } catch (const std::exception&) {
    }
}

QString TVQRMMF::Servei() const
{
    return ComboServei->currentData().toString();
}

void TVQRMMF::PosaServei(const QString& parServei)
{
    ComboServei->setCurrentIndex(parServei == ServeiDinar ? 0 : 1);
}

bool TVQRMMF::PotModificar() const
{
    const tZ72Acces a = NivellAccesOperacio(OperacioReserves);
    return a == AcNomesAlta || a == AcTotal || a == AcNomesSupervisor;
}

void TVQRMMF::Buida()
{
    fOmplint = true;
    Codi->setDate(DataTreball());
    PosaServei(ServeiDinar);
    Reixa->setRowCount(0);
    fOmplint = false;
    Estat = etBuit;
    fHiHaAnterior = fHiHaSeguent = true;
    RecalculaSumes();
    NomUsuari->clear();
    Habilita();
    Codi->setFocus();
}

void TVQRMMF::PosaLinia(int parFila, const tVQLiniaReserva& l)
{
    const QString valors[8] = {l.NumCli, l.NomCli, l.Persones, l.Taula, l.Hora, l.Observacio,
                               QString::number(parFila + 1), l.Usuari};
    for (int c = 0; c < 8; ++c) {
        auto* it = new QTableWidgetItem(valors[c]);
        it->setData(RolAnterior, valors[c]);
        Reixa->setItem(parFila, c, it);
    }
}

void TVQRMMF::MostraLinies(const QList<tVQLiniaReserva>& parLinies)
{
    fOmplint = true;
    Reixa->setRowCount(int(parLinies.size()));
    for (int i = 0; i < parLinies.size(); ++i)
        PosaLinia(i, parLinies[i]);
    fOmplint = false;
    RecalculaSumes();
}

QList<tVQLiniaReserva> TVQRMMF::Linies() const
{
    QList<tVQLiniaReserva> r;
    for (int f = 0; f < Reixa->rowCount(); ++f) {
        const auto cela = [&](int c) { return Reixa->item(f, c) ? Reixa->item(f, c)->text() : QString(); };
        r << tVQLiniaReserva{cela(colClient), cela(colNom),        cela(colPersones), cela(colTaula),
                             cela(colHora),   cela(colObservacio), cela(colUsuari)};
    }
    return r;
}

void TVQRMMF::CarregaDia()
{
    QList<tVQLiniaReserva> linies;
    try {
        linies = CarregaDiaReserves(tVQTPC_B::Connexio(), Codi->date(), Servei());
    } catch (const std::exception& e) {
        MissatgeReserves(QString::fromUtf8(e.what()), mtError, 4);
        return;
    }
    if (!linies.isEmpty()) {
        MostraLinies(linies);
        Estat = etMostra;
        fHiHaAnterior = fHiHaSeguent = true;
    } else if (PotModificar()) {
        // A new day: one line stamped with the user, the cursor in its first cell.
        MostraLinies({});
        Estat = etAlta;
        AfegeixLinia();
    } else {
        MostraLinies({});
        Estat = etBuit;
    }
    Habilita();
}

void TVQRMMF::Mou(bool parSeguent)
{
    std::optional<std::pair<QDate, QString>> dia;
    try {
        dia = DiaAdjacentReserves(tVQTPC_B::Connexio(), Codi->date(), Servei(), parSeguent);
    } catch (const std::exception& e) {
        MissatgeReserves(QString::fromUtf8(e.what()), mtError, 4);
        return;
    }
    if (!dia) {
        (parSeguent ? fHiHaSeguent : fHiHaAnterior) = false;
        Habilita();
        return;
    }
    Codi->setDate(dia->first);
    PosaServei(dia->second);
    CarregaDia();
}

bool TVQRMMF::Grava()
{
    if (!PotModificar())
        return false;
    const QList<tVQLiniaReserva> linies = Linies();
    for (int f = 0; f < linies.size(); ++f) {
        if (ValidaLiniaReserva(linies[f]) != 0) {
            Reixa->setCurrentCell(f, colPersones);
            MissatgeReserves(Tx(50131, "Indique el número de personas."), mtInformation, 4);
            return false;
        }
    }
    QString error;
    if (!GravaDiaReserves(tVQTPC_B::Connexio(), Codi->date(), Servei(), linies, &error)) {
        MissatgeReserves(QStringLiteral("No se han podido grabar las reservas:\n") + error, mtError, 4);
        return false;
    }
    CarregaDia();
    if (Estat == etAlta)
        Estat = etMostra;
    Habilita();
    return true;
}

void TVQRMMF::AfegeixLinia()
{
    if (!PotModificar())
        return;
    if (Estat == etBuit || Estat == etMostra)
        Estat = Estat == etBuit ? etAlta : etModificant;
    const int fila = Reixa->currentRow() >= 0 && Reixa->currentRow() < Reixa->rowCount() - 1 ? Reixa->currentRow() + 1
                                                                                            : Reixa->rowCount();
    fOmplint = true;
    Reixa->insertRow(fila);
    tVQLiniaReserva l;
    l.Usuari = CodiUsuari();
    PosaLinia(fila, l);
    fOmplint = false;
    Reixa->setCurrentCell(fila, colClient);
    RecalculaSumes();
    Habilita();
}

void TVQRMMF::EsborraLinia()
{
    if (!PotModificar())
        return;
    QList<int> files;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedRows())
        files << i.row();
    if (files.isEmpty() && Reixa->currentRow() >= 0)
        files << Reixa->currentRow();
    std::sort(files.begin(), files.end(), std::greater<int>());
    for (int f : files)
        Reixa->removeRow(f);
    if (!files.isEmpty() && Estat == etMostra)
        Estat = etModificant;
    RecalculaSumes();
    Habilita();
}

bool TVQRMMF::ValidaCela(int parFila, int parCol, bool parMissatges)
{
    QTableWidgetItem* it = Reixa->item(parFila, parCol);
    if (!it)
        return true;
    const QString text = it->text().trimmed();
    const auto posa = [&](const QString& parValor) {
        fOmplint = true;
        it->setText(parValor);
        it->setData(RolAnterior, parValor);
        fOmplint = false;
    };
    const auto refusa = [&] {
        fOmplint = true;
        it->setText(it->data(RolAnterior).toString());
        fOmplint = false;
        return false;
    };
    const auto missatge = [&](int id, const char* defecte) {
        if (parMissatges)
            MissatgeReserves(Tx(id, defecte), mtInformation, 4);
    };
    switch (parCol) {
    case colClient: {
        if (text.isEmpty() || text == QLatin1String("0")) {
            posa(QString());
            break;
        }
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        std::optional<QString> nom;
        try {
            if (ok && n > 0 && n <= 99999)
                nom = NomClientReserva(tVQTPC_B::Connexio(), n);
        } catch (const std::exception&) {
            nom.reset();
        }
        if (!nom) {
            if (parMissatges)
                MissatgeReserves(Tx(50132, "El cliente %1 no existe.").arg(text), mtInformation, 4);
            return refusa();
        }
        posa(QString::number(n));
        if (QTableWidgetItem* nomCela = Reixa->item(parFila, colNom)) {
            fOmplint = true;
            nomCela->setText(nom->left(30));
            nomCela->setData(RolAnterior, nomCela->text());
            fOmplint = false;
        }
        break;
    }
    case colNom: {
        const QString client = Reixa->item(parFila, colClient) ? Reixa->item(parFila, colClient)->text().trimmed() : QString();
        if (!client.isEmpty() && client != QLatin1String("0"))
            return refusa();  // the name follows the customer
        posa(it->text().left(30));
        break;
    }
    case colPersones:
    case colTaula: {
        static const QRegularExpression numero(QStringLiteral("^\\d{0,3}$"));
        if (!numero.match(text).hasMatch())
            return refusa();
        posa(text);
        if (parCol == colPersones) {
            RecalculaSumes();
        } else if (!ReservesMateixaTaula(Linies(), parFila).isEmpty()) {
            // Booked twice: said, and still accepted.
            missatge(50130, "La mesa ya tiene una reserva en este día y servicio.");
        }
        break;
    }
    case colHora: {
        const std::optional<QString> hora = NormalitzaHoraReserva(text);
        if (!hora) {
            missatge(50133, "Hora no válida: escriba hh:mm");
            return refusa();
        }
        posa(*hora);
        break;
    }
    case colObservacio:
        posa(it->text().left(53));
        break;
    default:
        break;
    }
    if (Estat == etMostra)
        Estat = etModificant;
    Habilita();
    return true;
}

bool TVQRMMF::Copia()
{
    QList<int> files;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedRows())
        files << i.row();
    std::sort(files.begin(), files.end());
    const QList<tVQLiniaReserva> totes = Linies();
    if (files.isEmpty())
        for (int f = 0; f < totes.size(); ++f)
            files << f;
    QList<tVQLiniaReserva> copiades;
    for (int f : files)
        if (!totes[f].EsBuida())
            copiades << totes[f];
    if (copiades.isEmpty())
        return false;
    auto* dades = new QMimeData;
    dades->setData(FormatPortapapersReserves, TextPortapapersReserves(copiades));
    QApplication::clipboard()->setMimeData(dades);
    return true;
}

bool TVQRMMF::Enganxa()
{
    if (!PotModificar() || Estat == etBuit)
        return false;
    const QMimeData* dades = QApplication::clipboard()->mimeData();
    if (!dades || !dades->hasFormat(FormatPortapapersReserves))
        return false;
    QString error;
    const std::optional<QList<tVQLiniaReserva>> linies =
        LlegeixPortapapersReserves(dades->data(FormatPortapapersReserves), &error);
    if (!linies) {
        MissatgeReserves(QStringLiteral("El portapapeles no contiene reservas válidas:\n") + error, mtInformation, 4);
        return false;
    }
    int fila = Reixa->currentRow() < 0 ? Reixa->rowCount() : Reixa->currentRow();
    // An empty line at the cursor takes the first pasted booking.
    if (fila < Reixa->rowCount() && Linies().value(fila).EsBuida())
        Reixa->removeRow(fila);
    fOmplint = true;
    for (tVQLiniaReserva l : *linies) {
        l.Usuari = CodiUsuari();
        Reixa->insertRow(fila);
        PosaLinia(fila, l);
        ++fila;
    }
    fOmplint = false;
    if (Estat == etMostra)
        Estat = etModificant;
    RecalculaSumes();
    Habilita();
    return true;
}

void TVQRMMF::Imprimeix()
{
    MostraLlistaReservesDia(Codi->date(), ComboServei->currentIndex() + 1, false);
}

void TVQRMMF::Purga()
{
    if (!PotModificar() || Estat != etBuit)
        return;
    MostraPurgaReserves(windowTitle());
    Buida();
}

void TVQRMMF::RecalculaSumes()
{
    const QList<tVQLiniaReserva> linies = Linies();
    const bool hiHa = !linies.isEmpty();
    LSumes->setVisible(hiHa);
    SumaPersones->setText(hiHa ? QString::number(SumaPersonesReserves(linies)) : QString());
    SumaLinies->setText(hiHa ? QString::number(linies.size()) : QString());
}

void TVQRMMF::MostraNomUsuari()
{
    const int f = Reixa->currentRow();
    QString nom;
    if (f >= 0 && Reixa->item(f, colUsuari) && Principal())
        nom = NomUsuariReserva(Principal()->ConnexioComu(), Reixa->item(f, colUsuari)->text());
    NomUsuari->setText(nom);
}

void TVQRMMF::Habilita()
{
    const bool modifica = PotModificar();
    const bool dia = Estat != etBuit;
    Codi->setEnabled(Estat != etMostra);
    ComboServei->setEnabled(Estat == etBuit);
    BotoCarrega->setEnabled(Estat == etBuit);
    BotoAnterior->setEnabled(Estat == etBuit || (Estat == etMostra && fHiHaAnterior));
    BotoSeguent->setEnabled(Estat == etBuit || (Estat == etMostra && fHiHaSeguent));
    Reixa->setEnabled(dia);
    Reixa->setEditTriggers(modifica ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    BotoAfegeix->setEnabled(modifica && dia);
    BotoEsborra->setEnabled(modifica && dia && Reixa->rowCount() > 0);
    BotoCopia->setEnabled(dia && Reixa->rowCount() > 0);
    BotoEnganxa->setEnabled(modifica && dia);
    BotoImprimeix->setEnabled(true);
    BotoPurga->setEnabled(modifica && Estat == etBuit);
    BotoGrava->setEnabled(modifica && (Estat == etAlta || Estat == etModificant));
    BotoBuida->setEnabled(dia);
}

void TVQRMMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_F4) {
        Imprimeix();
        Key = 0;
        return;
    }
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && ComboServei->hasFocus() && Estat == etBuit) {
        CarregaDia();
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Insert && Reixa->hasFocus()) {
        if (Reixa->selectionModel()->hasSelection())
            Copia();
        else if (!Enganxa())
            Copia();
        Key = 0;
        return;
    }
    TZ72FinestraF::FormKeyDown(Key, Shift);
}

// --- Purge ---

TVQRMAGF::TVQRMAGF(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("VQRMAGF"));
}

tZ72LisrDefArrayObjecteFormulari TVQRMAGF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    constexpr TColor porpra = 0x800080;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Tx(51350, "Depuración de Reservas");
    titol.Color = porpra;
    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    marc.TexteLabelSenseTag = Tx(51351, "Se eliminarán las reservas hasta la fecha indicada, ésta incluida.");
    marc.LiniesDinsMarc = 2;
    marc.Color = porpra;
    tZ72DialegDefObjecteFormulari data;
    data.Tipus = tZ72DialegDefTipusObjecteEdit;
    data.Name = L("Fecha");
    data.TexteLabelSenseTag = Tx(51352, "Fecha");
    data.TipusEdit = tData;
    data.Longitud = 8;
    data.LongitudMaxima = 8;
    data.AdmetBuit = true;
    const QDate avui = parThread && parThread->DataUsuari().isValid() ? parThread->DataUsuari().date() : DataTreball();
    data.ValorPredefinit = avui.addDays(-1);
    tZ72DialegDefObjecteFormulari servei;
    servei.Tipus = tZ72DialegDefTipusObjecteCombo;
    servei.Name = L("Servicio");
    const QStringList noms = NomsServeisReserves();
    servei.TexteLabelSenseTag = Tx(51353, "Servicio") + u'$' + noms.value(0) + u'$' + noms.value(1);
    servei.ValorsResultatRadiooCombo = ServeiDinar + u'$' + ServeiSopar;
    servei.ItemIndexPredefinitRadiooCombo = 1;
    servei.Longitud = 20;
    tZ72DialegDefObjecteFormulari enProces;
    enProces.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    enProces.Name = L("{MostrarOperacionEnProceso}");
    enProces.ValorPredefinit = L("S");
    return {titol, marc, data, servei, enProces};
}

void TVQRMAGF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    const tZ72Opcions& o = parParametres.Opcions;
    // A date answer comes as a date or as its typed text; a blank one purges nothing.
    QDate data;
    const QVariant v = o.fBuscaValorOpcio(L("Fecha"));
    if (v.typeId() == QMetaType::QDate)
        data = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        data = v.toDateTime().date();
    else if (const QString t = v.toString().trimmed(); !t.isEmpty() && !t.startsWith(QLatin1String("00/00")))
        try {
            data = DataDeText(t);
        } catch (...) {
            data = QDate();
        }
    const QString servei = o.fBuscaValorOpcio(L("Servicio")).toString().trimmed();
    if (!data.isValid()) {
        Resultat = 0;
        return;
    }
    QString error;
    Resultat = PurgaReserves(tVQTPC_B::Connexio(), data, servei, &error) ? 0 : 1;
    if (Resultat != 0) {
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.DialegTitol = Tx(51350, "Depuración de Reservas");
        parParametres.DialegDescripcio = QStringLiteral("No se han podido depurar las reservas:\n") + error;
    }
}

int MostraPurgaReserves(const QString& parCaption)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), parCaption);
    return MostraTractamentAmbOpcions(ClasseTractament<TVQRMAGF>(), OperacioReserves, 7120, o);
}
