#pragma once
#include "KD.Enviaments.h"
#include "Z72.Finestres.MantenimentG_B.h"

#include <QList>
#include <optional>

// The back end of the shipments window: the rows of one shipping date in KDLNV. The delivery-note
// cell shows 0 as empty and the recipient cell is one signed number spread over the supplier,
// pre-customer and customer columns; every other column is a field of its own.
class tKDLNMF_B : public TZ72MantGridF_B {
    Q_OBJECT
public:
    explicit tKDLNMF_B(QObject* aOwner = nullptr);

    enum Columna {
        cAlbara, cDestinatari, cEmpresa, cDomicili, cRuta, cPortes, cPaquets, cKilos, cImport, cTelefon, cLocalitat,
        NumColumnes
    };
    static QString NomColumna(int parCol);

    bool LlegeixCelda(tZ72StringGrid* parGrid, int parCol, int parRow) override;
    bool EscriuCelda3(tZ72StringGrid* parGrid, int parCol, QVariantMap& parValors, int parRow) override;

    // The company connection the window works on.
    dal::Connection& Connexio();
    // The pre-customer settings, read again from the database.
    tKDConfigPreclients RellegeixConfig();
    std::optional<tKDDadesEnviament> ValidaAlbara(qint64 parNumero);
    std::optional<tKDDadesEnviament> ValidaDestinatari(qint64 parNumero);
    bool HiHaTrameses();
    bool HiHaTramesesDia(const QDate& parData);

    // The distinct recipients of the grid that their master file lacks, in grid order.
    QList<qint64> DestinatarisInexistents(tZ72StringGrid* parGrid);
    // Creates each in its master file with the file's predefined values; false with the reason
    // when one could not be created (those already made stay).
    bool CreaDestinataris(const QList<qint64>& parNumeros, QString& parError);
    // The sales document of a delivery note for its recipient: channel, series and number.
    bool DocumentAlbara(qint64 parAlbara, qint64 parDestinatari, QString& parCanal, QString& parSerie, qint64& parNumero);

    // The config used by the last recipient written (read again before each save).
    tKDConfigPreclients Config;
};
