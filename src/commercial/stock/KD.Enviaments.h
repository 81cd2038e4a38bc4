#pragma once
// The shipments of a day (KDLNV): who a recipient number is, what a delivery note or a recipient
// puts in a shipment row, the sums by route, the automatic fill from the delivery notes, the
// global delete of old shipments, the report's selection and the carriers' names by route.
// Every value from outside (dates, numbers, routes, names) reaches the engine bound.
#include "Z72.Util.Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class QDomDocument;
class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// Kind of the recipient one signed number names.
enum class tKDTipusDestinatari { Cap, Proveidor, Preclient, Client };

// Whether the company has pre-customers and the first pre-customer number.
struct tKDConfigPreclients {
    bool Actius = false;
    int Primer = 0;
};
// Read again from the company settings table (parTaulaINI), not from any cache.
tKDConfigPreclients LlegeixConfigPreclients(dal::Connection& parConnexio, const QString& parTaulaINI);
// Negative: a supplier; from the first pre-customer number up, while they are on: a pre-customer;
// 0: nobody; any other: a customer.
tKDTipusDestinatari ClassificaDestinatari(qint64 parNumero, const tKDConfigPreclients& parConfig);

// The recipient columns of a shipment (null: not set).
struct tKDColumnesDestinatari {
    QVariant Proveidor, Preclient, Client;
};
// The columns a recipient cell stores: at most one set; an empty cell or "0" sets none.
tKDColumnesDestinatari ColumnesDestinatari(const QString& parText, const tKDConfigPreclients& parConfig);
// The recipient cell of stored columns: minus the supplier, else the pre-customer, else the customer.
QString TextDestinatari(const QVariant& parProveidor, const QVariant& parPreclient, const QVariant& parClient);

// What a delivery note or a recipient puts in a shipment row.
struct tKDDadesEnviament {
    qint64 Destinatari = 0;  // the delivery note's customer; the recipient's own number
    QString Empresa, Domicili, Localitat, Telefons, Portes;
    int Ruta = 0;
};
// The most recent line of the delivery note (a delivery note or an invoiced one, the invoice
// first on equal dates), with its customer's shipping data; none when no line has that number.
std::optional<tKDDadesEnviament> ValidaAlbara(dal::Connection& parConnexio, qint64 parNumero);
// The shipping data of a supplier (route 0, carriage "D"), pre-customer or customer; none when
// the master file lacks that number.
std::optional<tKDDadesEnviament> ValidaDestinatari(dal::Connection& parConnexio, qint64 parNumero,
                                                   const tKDConfigPreclients& parConfig);
bool HiHaTrameses(dal::Connection& parConnexio);
bool HiHaTramesesDia(dal::Connection& parConnexio, const QDate& parData);

// Cell rules: the carriage is upper-cased and must be empty, "D" or "P"; packages are 1 to 999.
bool ValidaPortes(QString& parText);
bool ValidaPaquets(const QString& parText);

// The sums of a day's rows, by day and by route (routes in ascending order of their two-character
// blank-filled text, so 2, 5, 10).
struct tKDFilaSuma {
    QString Ruta, Paquets, Kilos, Import;
};
struct tKDSumaRuta {
    QString Ruta;  // right-aligned in 2 characters
    qint64 Paquets = 0, Kilos = 0;
    Money Import;
};
struct tKDSumesEnviaments {
    qint64 Paquets = 0, Kilos = 0;
    Money Import;
    QList<tKDSumaRuta> Rutes;
};
tKDSumesEnviaments CalculaSumesEnviaments(const QList<tKDFilaSuma>& parFiles);

// The date the global delete proposes: two months before, on the same day or the last of a
// shorter month.
QDate DataProposadaAnulacio(const QDate& parDataTreball);
// Deletes every shipment up to that date (included) in a transaction of its own; the rows
// deleted, -1 on failure (nothing deleted, the reason in parError).
qint64 EsborraEnviamentsFinsA(dal::Connection& parConnexio, const QDate& parData, QString* parError = nullptr);

// The automatic fill: delivery notes of a date, or of a number range (0 means 1 and 999999),
// added under parDataEnviament when they are not shipped yet. A delivery note counts as shipped
// when KDLNV has it for the same customer on any date; lines without a delivery-note number
// count as shipped when that customer has a shipment without number on parDataEnviament.
// Notes whose customer and agent give no route are left out.
struct tKDOmpleAutomatic {
    bool PerNumeros = false;
    QDate Data;
    qint64 Primer = 1, Ultim = 999999;
    QDate DataEnviament;
    // Asked before each row is inserted (its index from 0); false stops the run as a failure.
    std::function<bool(int)> AbansInsercio;
};
// What a fill found: the shipments added, the delivery notes left out for want of a route, and
// how many delivery notes of the selection were there at all (shipped before or not).
struct tKDResumOmpleAutomatic {
    qint64 Afegits = 0;
    QList<qint64> SenseRuta;
    qint64 Albarans = 0;
};
// The words of that summary for the user: what was added and why anything was not.
QString TextResumOmpleAutomatic(const tKDOmpleAutomatic& parOpcions, const tKDResumOmpleAutomatic& parResum);
// The most shipments one date holds (the line number has five digits).
inline constexpr qint64 MaxLiniesEnviamentDia = 99999;
// Runs in one transaction: the rows added, or -1 with KDLNV as it was and the reason in parError.
qint64 OmpleEnviamentsAutomatic(dal::Connection& parConnexio, const tKDOmpleAutomatic& parOpcions,
                                QString* parError = nullptr, tKDResumOmpleAutomatic* parResum = nullptr);

// The report's selection: the condition on KDLNV with its bound values, and the recipient column.
struct tKDSeleccioInformeEnviaments {
    QString Condicio, CampDestinatari;
    QVariantMap Parametres;
};
// parTipus "P" suppliers, "L" pre-customers, "C" customers, anything else all; parNumero, when it
// holds a number, keeps one recipient.
tKDSeleccioInformeEnviaments SeleccioInformeEnviaments(const QDate& parInici, const QDate& parFi,
                                                       const QString& parTipus, const QString& parNumero);

// The stored setting that names a route's carrier: "LNEE" + the route filled with "0" to two.
QString IdentificadorAgencia(const QString& parRuta);
// The carrier setting's document: root "dlgcfg", "version" and "NOMBRE_AGENCIA", written by an XML writer.
QByteArray DocumentAgencia(const QString& parNom);
// The carrier's name in a stored document; empty unless its version is present and not after
// "72.A" and the name is not empty.
QString NomAgenciaDeDocument(const QDomDocument& parDocument);
// The carrier's name of a route (empty: none, or unreadable, never an error).
QString NomAgencia(tZ72DadesDeThread* parThread, const QString& parRuta);
// Stores the carrier's name of a route company-wide (an empty name deletes it). Raises on failure.
void GravaNomAgencia(tZ72DadesDeThread* parThread, int parRuta, const QString& parNom);
