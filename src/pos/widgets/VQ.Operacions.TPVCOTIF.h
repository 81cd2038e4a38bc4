#pragma once
// Reprint of posted tickets: a range of ticket numbers when tickets are grouped later, or a series
// and one invoice number when each ticket is invoiced on its own; also the letterhead alone.
#include "Z72.Finestres.TractamentEspecial.h"

class QLabel;
class QLineEdit;

class TVQCOTIF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TVQCOTIF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* LPrimer = nullptr;
    QLineEdit* Primer = nullptr;
    QLabel* LUltim = nullptr;
    QLineEdit* Ultim = nullptr;
    QLabel* LSerieTicket = nullptr;
    QLineEdit* SerieTicket = nullptr;

    // "I" (one invoice per ticket) or "G" (grouped later); an older "C" reads as "G".
    static QString ModeFacturacioTiquets();
    bool Valorat() const { return fTagBoto2LinA == 56557; }
    bool IndividualsPerTiquet() const { return fIndividuals; }
    void Boto2LinAClick();
    void Boto2LinBClick();
    bool SerieTicketValida(const QString& parText);
    void BotoINTClick();
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

    // Runs the reprint (first, last, valued, series); replaceable by tests.
    static inline std::function<void(int, int, bool, const QString&)> OnReimprimeix;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LlegeixRang(const QString& parSerie);
    int fTagBoto2LinA = 56557;
    bool fIndividuals = false;
    QString fSerieEntrada;
};
