#pragma once
// The reservation book window: a grid maintenance window whose document is the bookings of one
// date and service (table KDRME), with the moves to the previous and next day with bookings, the
// global-edit page over the whole book, the copy and paste of bookings, the day's list and the
// purge of old bookings. Editing needs at least the create level on the book's operation (50001).
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Reserves.h"
#include "Z72.Finestres.MantenimentG.h"
#include "Z72.Finestres.MantenimentG_B.h"
#include "Z72.FinestresDef.Tractament.h"

#include <functional>
#include <optional>

class QLabel;
class tZ72ComboBox;

// Messages of the book: the framework's dialog, or the hook tests install.
int MissatgeReserves(const QString& parTexte, int parTipus, int parBotons);
inline std::function<int(const QString& parTexte, int parTipus, int parBotons)> OnMissatgeReserves;

// The reservation reports' menu item (the book's own operation is OperacioReserves).
inline constexpr int OperacioInformesReserves = 50016;

// The data half of the book: the lines of KDRME of the date and service in the header. The moves
// to the next and previous day order by date and then service; every value is bound.
class TVQRMMF_B : public TZ72MantGridF_B {
    Q_OBJECT
public:
    explicit TVQRMMF_B(QObject* aOwner = nullptr);

    // The header's date and service, read by the moves (set by the window).
    std::function<QDate()> DataCapcalera;
    std::function<QString()> ServeiCapcalera;
    // Shows a found day's date and service in the header (set by the window).
    std::function<void(const QDate&, const QString&)> MostraDia;
    // A search is starting: the header is not rewritten by the move.
    bool fIniciantCerca = false;

    bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj, bool parCarrega,
               const QString& parLlista, tZ72StringGrid* parGrid) override;
    void ConstrueixConsulta(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj,
                            QString& parSQL, QVariantMap& parParametres, const QString& parLlista) override;
    void CalculaClauDocumentAPantalla(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista,
                                      QVariantList& parValors) override;
    void PreparaFiltrePrimerUltim(const tZ72LlistaObjectes& parLlistaObj, QString& parCondicio,
                                  QVariantMap& parParametres) override;
    bool LlegeixCelda(tZ72StringGrid* parGrid, int parCol, int parRow) override;
    bool EscriuCelda3(tZ72StringGrid* parGrid, int parCol, QVariantMap& parValors, int parRow) override;

    // The name of a customer by number; nothing when there is none.
    std::optional<QString> VQConsultaClientPerCodi(qint64 parNumero);
    // The name of a user of the common database; blank when unknown.
    QString VQNomUsuari(const QString& parUsuari);
};

class TVQRMMF : public TZ72MantGridF {
    Q_OBJECT
public:
    TVQRMMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQRMMF() override;

    // Procesos > "Reservas": opens the book (or brings it forward).
    static void MostraReserves();
    // Opens the book on a date ("dd/MM/yy") and service ("A", anything else dinner) and loads that
    // day; without access it does nothing; while the open book is being edited it is only brought
    // forward, with a beep.
    static void VQMostraReserva(const QString& parDia, const QString& parServei);
    // The open book, null when closed.
    static TVQRMMF* Obert();

    enum tColumna { colClient, colNom, colPersones, colTaula, colHora, colObservacio, colLinia, colUsuari, NumColumnes };

    tZ72ComboBox* ComboServei = nullptr;
    QLabel* LabelServei = nullptr;
    QLabel* LSumes = nullptr;
    QLabel* SumaPersones = nullptr;
    QLabel* SumaLinies = nullptr;
    QLabel* NomUsuari = nullptr;

    bool fHiHaAnterior = false;
    bool fHiHaSeguent = false;
    // The date and service of the row chosen on the global-edit page.
    std::optional<std::pair<QDate, QString>> fMatriuClaus;

    TVQRMMF_B* BackEnd() const;
    tEstat Estat() const { return fEstat; }

    // The header's date and service ("A" or "C").
    QDate Data() const;
    void PosaData(const QDate& parData);
    QString Servei() const;
    void PosaServei(const QString& parServei);
    // Whether the user may enter and change bookings (at least the create level).
    bool PotModificar() const;

    // Enter on the service: loads the day typed in the header (a new day when it has none and the
    // user may modify; else the header goes back to what was typed).
    void CarregaDia();
    // The previous or next day with bookings; the current day stays when there is none.
    void Mou(bool parSeguent);
    // Saves the day being edited (the framework's end of editing); true when saved.
    bool Grava();
    // Back to the empty state on the working date.
    void Buida();
    // A new line at the end, stamped with the user.
    void AfegeixLinia();
    // Copy: the selected rows (all when none is selected) to the clipboard; paste: the clipboard's
    // bookings inserted at the cursor, stamped with the user. False when nothing was done.
    bool Copia();
    bool Enganxa();
    // The day's list (the reservation list report, called from the book); directly to the
    // printer from End.
    void Imprimeix(bool parDirecta = false);
    // The purge process, then the window is blanked.
    void Purga();

    QList<tVQLiniaReserva> Linies() const;
    // Cell and line checks of the grid (the value may be rewritten); false refuses it.
    bool ReixaValidaCell(int parCol, int parRow, QString& parValor, bool parMostrarMissatges);
    bool ReixaValidaLinea(int parRow, bool parMostrarMissatges);

    void DonaCampCodi(QString& parCamps) override;
    void CarregaLlistaObjectes() override;
    void NotificacioLecturaReixa() override;
    void PosaTotEnBlanc() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                  tZ72GridPropietatsCelda& parPropietats) override;
    void ReixaCellSelect(tZ72GridAbstracte* Sender, int parColAnterior, int parRowAnterior) override;
    void PageControlChange() override;
    void BotoANTERIORClick() override;
    void BotoSEGUENTClick() override;
    void BotoINIClick() override;
    void BotoFINClick() override;
    void BotoF4Click() override;
    void Boto2LinAClick() override;
    void BotoINSClick();
    void ColocaControls() override;

protected:
    void FormCreate() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // Opens the customer search on the number cell once its check is over; the chosen customer's
    // number comes back as typed into it (overridden by the tests).
    virtual void ObreCercaClients();

private:
    void RecalculaSumes();
    void MostraNomUsuari();
    void MarcaModificat();
};

// The purge of old bookings, a process of questions: a date (the day before the working date)
// and a service ("C" both, "A" lunches only); every booking up to the date whose service sorts at
// or before the chosen one is deleted in one transaction.
class TVQRMAGF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TVQRMAGF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
    // The result of the last run: 0 purged, 1 failed.
    int Resultat = -1;
};

// Opens the purge from the book (help 7120, the book's caption); answers the modal result.
int MostraPurgaReserves(const QString& parCaption);
