#pragma once
// The keyboard point of sale's cash windows: the Z closing and X reading dialogs, the cash count
// window and the cash movements window (the cashier's hub: drawer, count, X and Z). The count's two
// grids are one widget shared with the touch sale window's count frame.
#include "VQ.Operacions.TPC.Caixa.h"
#include "Z72.Finestres.TractamentEspecial.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.LlistesDef.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;
class tZ72Preg;

// Rights and the supervisor's privilege, asked once so that tests may set them.
struct tVQDretsCaixa {
    static bool EsSupervisor();
    static int Nivell(int parOperacio);
};

// The Z closing dialog ("TipusTancament" "Z" from the cash movements; empty from the menu, which
// also asks for the date limit).
class TVQTPVZF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TVQTPVZF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// The X reading dialog.
class TVQTPVXF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TVQTPVXF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// The expected balances beside the notes and coins counted, with their sums. The balances show only
// at full rights on operation 56007.
class tVQReixesArqueig : public QWidget {
    Q_OBJECT
public:
    tVQReixesArqueig(QWidget* parPare, const QString& parTerminal, bool parMostrarSaldos);

    QTableWidget* ReixaSaldos = nullptr;
    QTableWidget* ReixaEuros = nullptr;
    QLabel *LResum = nullptr, *LEuros = nullptr, *TSuma = nullptr, *SumaEur = nullptr;

    QList<tVQFilaArqueig> Saldos;
    QList<int> Quantitats() const;
    // Types a count into a row of the notes grid.
    void PosaQuantitat(int parFila, int parQuantitat);
    void CalculaTotals();
    // Prints the count (balances only with a right above level 2 on 56007).
    void Imprimeix(tZ72DestiLlista parDesti);
    QString Terminal() const { return fTerminal; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QString fTerminal;
    bool fMostrarSaldos;
};

// The cash count window.
class TVQTPV8F : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TVQTPV8F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    tVQReixesArqueig* Reixes = nullptr;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
};

// The cash movements window.
class TVQTPV5F : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TVQTPV5F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLineEdit *Terminal = nullptr, *Venedor = nullptr, *Descripcio = nullptr, *Import = nullptr;
    QLabel* TexteMoneda = nullptr;

    // OK (or the end button, which also prints the voucher): records the movement.
    bool Confirma(bool parImprimir);
    // Validates the amount field; false with the message shown.
    bool ValidaImport();
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void Boto2LinClick(int parBoto);
    // F3: the look-up of the focused field (users at the till, waiters and agents); the lookup
    // code, or -1 where none applies.
    void BuscaF3();
    int CodiBuscaF3() const;

    // Tests: the windows the hub opens, in place of running them (kind: 'B' count, 'C' X, 'D' Z).
    static inline std::function<void(char parQue)> OnObreFinestraCaixa;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool ImportBuit() const;
};

// The menu's cash closing (Procesos > "Cierre de caja").
void MostraTancamentCaixa();
// The cash movements window of the keyboard sale window.
void MostraMovimentsCaixa();
// The X and Z dialogs opened from a cash window with its caption.
void MostraXCaixa(const QString& parCaption);
void MostraZCaixa(const QString& parCaption);
// The cash count window.
void MostraArqueigCaixa();
// Shows a failure of a cash operation (a thrown exception's text).
void MostraErrorCaixa(const QString& parText, const QString& parTitol = QString());
