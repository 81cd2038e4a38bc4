#pragma once
// The touch sale window's reprint frame (tickets by range, or one individually invoiced ticket
// of a series; valued or without prices; the letterhead alone) and its pending-documents frame
// (open documents of the tables, for the waiter or for all; release of reserved tables).
#include "VQ.Operacions.TPT.Abstracte.Frame.h"
#include "VQ.Operacions.TPVPendents.h"

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;

class TVQFrameTPTReimprimirTickets : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit TVQFrameTPTReimprimirTickets(TVQTPT* parFinestra);

    QLineEdit *SerieTicket = nullptr, *Primer = nullptr, *Ultim = nullptr;
    QLabel *LSerieTicket = nullptr, *LPrimer = nullptr, *LUltim = nullptr;
    bool ImprimirValorado = true;
    // The reprint in place of the printer (tests).
    static inline std::function<void(int parPrimer, int parUltim, bool parValorat, const QString& parSerie)> OnReimprimeix;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    void PosaPosicio(QWidget* parSender) override;
    // A series from A to U; a new one presets the number to its last document (parLlegeixRang).
    bool SerieTicketValida(bool parLlegeixRang = true);
    void Imprimeix();

private:
    void LlegeixRang(const QString& parSerie);
    bool fIndividuals = false;
    QString fSerieAlEntrar;
};

class TVQFrameTPTMovimentsPendents : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit TVQFrameTPTMovimentsPendents(TVQTPT* parFinestra);

    QLabel *LCamarero = nullptr, *LSumes = nullptr, *TSuma = nullptr;
    QTableWidget* ReixaPendents = nullptr;
    bool MostrarUnCambrer = true;
    QList<tVQTPC_FilaPendent> Files;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    void PosaPosicio(QWidget* parSender) override;
    void CarregaPendents();
    // Accept: loads the document of the current row (Cancel on an empty list).
    void Accepta();

protected:
    void resizeEvent(QResizeEvent* e) override;
};
