#pragma once
// Windows a go-to from a report preview hands its record to, while they are still to be built:
// each class method tells the user that the window is not available yet.
#include <QDate>
#include <QString>
#include <functional>

// The supplier window on a supplier: the program sets it once that window is linked in (the
// window's library sits above this one); unset, the user is told it is not available yet.
extern std::function<void(const QString& parCodi)> OnMostraProveidor;
void MostraProveidor(const QString& parCodi);
class TKDPCMF {  // pre-customers
public:
    static void KDMostraPreclient(const QString& parCodi);
};
class TKDPAMP {  // supplier payments
public:
    static void KDPAMostraPagaments(const QString& parSerie, const QString& parNumero, bool parCalTornar, const QString& parProveidor,
                                    const QDate& parData);
};
class TKDALIR {  // warehouse movements
public:
    static void KDMostraMovimentMagatzem(const QString& parNumero);
};
// The shipments window on a date: the program sets it once that window is linked in (the
// window's library sits above this one); unset, the user is told it is not available yet.
extern std::function<void(const QDate& parData)> OnMostraTramesa;
void MostraTramesa(const QDate& parData);
// A consumption document by account and number, set the same way.
extern std::function<void(const QString& parClient, const QString& parNumero)> OnMostraConsum;
void MostraConsum(const QString& parClient, const QString& parNumero);

// What these windows say while they are not built (tests read it).
QString TextFinestraNoDisponible();
