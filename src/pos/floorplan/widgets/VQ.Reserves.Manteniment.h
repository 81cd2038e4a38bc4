#pragma once
// The reservation book window: the bookings of one date and service in a grid, with the moves to
// the previous and next day with bookings, the copy and paste of bookings, the day's list and the
// purge of old bookings. Editing needs at least the create level on the book's operation (50001).
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Reserves.h"
#include "Z72.Finestres.h"
#include "Z72.FinestresDef.Tractament.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// Messages of the book: the framework's dialog, or the hook tests install.
int MissatgeReserves(const QString& parTexte, int parTipus, int parBotons);
inline std::function<int(const QString& parTexte, int parTipus, int parBotons)> OnMissatgeReserves;

// The reservation reports' menu item (the book's own operation is OperacioReserves).
inline constexpr int OperacioInformesReserves = 50016;

class TVQRMMF : public TZ72FinestraF {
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

    enum tEstat { etBuit, etAlta, etModificant, etMostra };
    enum tColumna { colClient, colNom, colPersones, colTaula, colHora, colObservacio, colLinia, colUsuari };

    QDateEdit* Codi = nullptr;
    QComboBox* ComboServei = nullptr;
    QTableWidget* Reixa = nullptr;
    QLabel* LSumes = nullptr;
    QLabel* SumaPersones = nullptr;
    QLabel* SumaLinies = nullptr;
    QLabel* NomUsuari = nullptr;
    QPushButton *BotoCarrega = nullptr, *BotoAnterior = nullptr, *BotoSeguent = nullptr, *BotoGrava = nullptr,
                *BotoAfegeix = nullptr, *BotoEsborra = nullptr, *BotoCopia = nullptr, *BotoEnganxa = nullptr,
                *BotoImprimeix = nullptr, *BotoPurga = nullptr, *BotoBuida = nullptr, *BotoTanca = nullptr;

    tEstat Estat = etBuit;
    bool fHiHaAnterior = false;
    bool fHiHaSeguent = false;

    // The chosen service: "A" or "C".
    QString Servei() const;
    void PosaServei(const QString& parServei);
    // Whether the user may enter and change bookings.
    bool PotModificar() const;

    // Enter on the service: loads the day typed in the header (a new day when it has none and the
    // user may modify).
    void CarregaDia();
    // The previous or next day with bookings; the current day stays when there is none.
    void Mou(bool parSeguent);
    // Saves the day; true when saved.
    bool Grava();
    // Back to the empty state on the working date.
    void Buida();
    // A new line at the end, stamped with the user.
    void AfegeixLinia();
    void EsborraLinia();
    // Copy: the selected rows (all when none is selected) to the clipboard; paste: the clipboard's
    // bookings inserted at the cursor, stamped with the user. False when nothing was done.
    bool Copia();
    bool Enganxa();
    // The day's list (the reservation list report, called from the book).
    void Imprimeix();
    // The purge process, then the window is blanked.
    void Purga();

    QList<tVQLiniaReserva> Linies() const;
    // Validates a cell as typed; false when it was refused (and put back).
    bool ValidaCela(int parFila, int parCol, bool parMissatges = true);

protected:
    void FormCreate() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // The framework's table messages: the book lets the company close unless a day is being
    // edited, and closes when told.
    bool event(QEvent* e) override;

private:
    void MostraLinies(const QList<tVQLiniaReserva>& parLinies);
    void PosaLinia(int parFila, const tVQLiniaReserva& parLinia);
    void RecalculaSumes();
    void Habilita();
    void MostraNomUsuari();
    bool fOmplint = false;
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
