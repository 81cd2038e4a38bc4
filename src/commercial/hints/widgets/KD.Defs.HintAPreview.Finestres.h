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
// The pre-customers window on a pre-customer, set the same way.
extern std::function<void(const QString& parCodi)> OnMostraPreclient;
void MostraPreclient(const QString& parCodi);
// The supplier payments window on a receipt's invoice (or, series "*", the supplier's advances):
// the program sets it once that window is linked in; unset, the user is told it is not available.
extern std::function<void(const QString& parSerie, int parRecepcio, const QDate& parData, int parProveidor)>
    OnMostraPagaments;
void MostraPagaments(const QString& parSerie, int parRecepcio, const QDate& parData, int parProveidor);
// The warehouse movements window on a movement number, set the same way.
extern std::function<void(const QString& parNumero)> OnMostraMovimentMagatzem;
void MostraMovimentMagatzem(const QString& parNumero);
// The shipments window on a date: the program sets it once that window is linked in (the
// window's library sits above this one); unset, the user is told it is not available yet.
extern std::function<void(const QDate& parData)> OnMostraTramesa;
void MostraTramesa(const QDate& parData);
// A consumption document by account and number, set the same way.
extern std::function<void(const QString& parClient, const QString& parNumero)> OnMostraConsum;
void MostraConsum(const QString& parClient, const QString& parNumero);

// What these windows say while they are not built (tests read it).
QString TextFinestraNoDisponible();
