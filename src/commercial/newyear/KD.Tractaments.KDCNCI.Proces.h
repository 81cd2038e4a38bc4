#pragma once
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class tZ72DadesDeThread;
struct tZ72DefTaula;
struct tZ72DefinicioCamp;
namespace dal {
class Connection;
class Query;
}

// The answers of the new fiscal year window, as the worker reads them.
struct tKDCNCIRespostes {
    int Mode = 0;                   // Modo_Traspaso: 0 first closing, 1 second closing
    bool TotsArticles = false;      // Traspasar_Articulos_Sin_Existencia
    bool Existencies = false;       // Traspasar_Existencias_Almacen
    bool Rebuts = false;            // Traspasar_Recibos_Pendientes
    QDate PressupostosDesDe;        // Traspasar_Presupuestos_Desde_Fecha

    // From the name/value answers of the window ("true"/"false", the mode as an integer).
    static tKDCNCIRespostes DeOpcions(const tZ72Opcions& parOpcions);
};

// What stops a closing before it starts.
enum class tKDCNCIPendents {
    Cap,      // nothing pending
    Tiquets,  // point-of-sale tickets not yet accumulated into a cash closing
    Caixa,    // cash-journal rows not yet accumulated
};

// The worker of the new fiscal year, run from the open year Y on the main thread's context:
// - the first closing makes the company database of Y+1 and fills it from Y table by table
//   with the copy rules (filters, per-field rules, the settings row of Y+1). The database is
//   made under a name that is not yet a company's and takes its own name only when whole, so a
//   failure leaves no year Y+1 behind and the next run offers the first closing again;
// - the second closing brings into Y+1 what changed in Y since: stock by difference, the
//   masters that open lines use, open delivery notes, pending receipts and the risk of
//   customers and suppliers, all in one transaction on Y+1 (a failure leaves Y+1 as it was);
// - the repair of the payment receipts of 2016 runs on Y before its first closing.
// Each run answers false with the reason in Error(); Y is never changed by a closing.
class tKDCNCIProces {
public:
    tKDCNCIProces(tZ72DadesDeThread& parContext, const tKDCNCIRespostes& parRespostes);
    ~tKDCNCIProces();
    tKDCNCIProces(const tKDCNCIProces&) = delete;
    tKDCNCIProces& operator=(const tKDCNCIProces&) = delete;

    // What is pending in the open year; a count that fails raises Exception (never "nothing").
    static tKDCNCIPendents ComprovaPendents(tZ72DadesDeThread& parContext);
    // Whether the company database of Y+1 exists (and opens as a company); parVerDatOk tells
    // whether the open company's data version is the program's.
    static bool ExisteixExerciciSeguent(tZ72DadesDeThread& parContext, bool* parVerDatOk = nullptr);

    bool FerProcesPrimerTancament();
    bool FerSegonTancament();
    // Runs only when the open year is 2016 and some payment receipt has its invoice date before
    // its collection date; all or nothing.
    bool FerProcesArreglarDatesPagaments2016();

    const QString& Error() const { return fError; }

    // Sales delivery-note numbers of Y that Y+1 already uses (not carried), blank-padded to 6.
    QStringList LlistaAlbaransVentaConflictes;
    // The keys of the payment receipts the 2016 repair deleted ("serie/number/supplier/date").
    QStringList RebutsEsborrats2016;
    // Called before each table copied and each step of a closing with its name; whatever it
    // raises ends the run as a failure would (the tests inject failures through it).
    std::function<void(const QString& parPas)> OnPas;
    // The progress of a run, 0..100, and the caption line of its step.
    std::function<void(int parPercentatge)> OnProgres;
    std::function<void(const QString& parTexte)> OnTexte;

    // The condition of the first closing for a table (empty: every row); exposed for the tests.
    QString DonaFiltreTaula(const QString& parTaula) const;
    static bool EsTaulaTraspassable(const QString& parTaula);

    struct Fila;
    struct Lot;
    struct Font;
    struct CopiaFiles;

private:
    void PrimerTancament();
    void SegonTancament(dal::Connection& parDesti);
    void CopiaDadesTaula(const tZ72DefTaula& parTaula, const QString& parCondicio, dal::Connection& parDesti,
                         bool parConfirmaPerLot);
    bool RegistreTaulaNoEsTraspassableDirecte(const QString& parTaula, const Fila& parFila) const;
    QVariant TraspassaCamp(const QString& parTaula, const Fila& parFila, int parPosCamp,
                           const tZ72DefinicioCamp& parCamp, bool parEsExtra);
    bool TraspassaCampEspecial(const QString& parTaula, const Fila& parFila, const QString& parCamp,
                               const tZ72DefinicioCamp& parDef, QVariant& parValor);
    void ActualitzaKDININouExercici(dal::Connection& parConnexio, bool parInicialitzaComptadorPressupost);
    QString SubconsultaArticlesInactius() const;

    // Receipts of the first closing.
    void CopiaRebuts(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot);
    void GeneraSaldosInicials(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot);
    void SeleccionaRebutsPendents(const tZ72DefTaula& parTaula, Font& parFont, Lot& parLot);
    void EscriuRebut(const tZ72DefTaula& parTaula, const Fila& parFila, Lot& parLot);

    // Second closing.
    void TraspassarExistenciesArticles(dal::Connection& parDesti);
    void TraspassarExistenciesMagatzems(dal::Connection& parDesti);
    void TraspassarExistenciesPartides(dal::Connection& parDesti);
    void SincronitzaCodisNumerics(dal::Connection& parDesti, const QString& parTaula, const QString& parConsulta);
    void SincronitzaArticles(dal::Connection& parDesti, const QString& parConsulta);
    void TraspassarAlbaransDeVenda(dal::Connection& parDesti);
    void TraspassarAlbaransDeCompra(dal::Connection& parDesti);
    void TraspassarConsumsOberts(dal::Connection& parDesti);
    void TraspassarOrdresDeTreball(dal::Connection& parDesti);
    void TraspassarRebuts(dal::Connection& parDesti, const QString& parTaula);
    void ActualitzarRisc(dal::Connection& parDesti, const QString& parTaula, const QString& parCampNumero,
                         const QString& parCampRisc, const QHash<int, Money>& parRisc);
    int NouNumeroDocument(dal::Connection& parDesti, const QString& parCanal, const std::function<bool(int)>& parInsereix);
    // Inserts a document's first line (parFila, through parInsert) under a new number of the
    // channel, the number written at parPosNumero; answers the number.
    int InsereixAmbNumeroNou(dal::Connection& parDesti, const QString& parCanal, dal::Query& parInsert, QVariantList& parFila,
                             int parPosNumero, const QString& parSQL);
    Money TotalLinies(const QList<QVariantList>& parLinies, const QHash<QString, int>& parIndex, bool parVenda);
    // A row of the closed year (read with the columns of parFila's index) as the copy writes it.
    QVariantList FilaCopiada(const CopiaFiles& parCopia, const Fila& parFila);

    void AcumulaRiscClient(int parClient, Money parImport);
    void AcumulaRiscProveidor(int parProveidor, Money parImport);
    void AvancaProgres();
    void Pas(const QString& parPas);
    const tZ72DefTaula& Taula(const QString& parNom) const;

    tZ72DadesDeThread& fContext;
    tKDCNCIRespostes fRespostes;
    int fExercici = 0;
    QString fNumEmpresa;
    QString fPrograma2;
    QString fError;
    std::array<int, 100> ContadorsSucursalsCRM{};
    int Linia = 0;
    qint64 fContador = 0;
    qint64 fContadorMax = 0;
    int fPorcentatge = 0;
    bool fHiHaRebutsNoComptabilitzats = false;
    bool fModeSegon = false;
    std::array<Money, 7> fIves{};
    bool fIvesLlegits = false;
    QHash<int, Money> LlistaRisc_CLI;
    QHash<int, Money> LlistaRisc_PRO;
};

// Bounded attempts of a renumbered document's first line before the closing gives up.
inline constexpr int IntentsNouNumeroDocument = 20;
