#pragma once
#include "Z72.Util.Money.h"

#include <QList>
#include <QString>

// The function-key bar of the receipts window at each position of the window and on each of
// its two pages: which button shows, which is enabled and with which caption (a language text
// id) and picture. The window fills a tKDCBMCEstatBarra with what it stands on and applies the
// answer; the decision itself lives here, without widgets.

enum class tKDCBMCPosicio { Client, Serie, Numero, Data, Import, Reixa, Botons };
enum class tKDCBMCEstat { Buit, Alta, Modificant, Mostra };

struct tKDCBMCEstatBarra {
    bool PaginaRemeses = false;
    tKDCBMCPosicio Posicio = tKDCBMCPosicio::Client;
    int Columna = 0;  // grid column when in the grid
    tKDCBMCEstat Estat = tKDCBMCEstat::Buit;
    bool VistaAnticips = false;
    // Rights.
    bool TeAcces = true;       // any access to the receipts operation
    bool PotModificar = true;  // the framework's modify right
    bool AccesTotal = true;    // access above create-only
    bool AccesClients = true;  // the customer file
    bool AccesProveidors = true;
    bool AccesImpressio = true;  // the print operation of the bar
    bool AccesCanviRemesa = true, AccesFitxerRemesa = true, AccesRemesaCobrada = true;
    // The window.
    bool ClientEscrit = false;
    bool RebutsActualitzables = false;
    bool ImportFacturaDifereix = false;
    bool EditorCobratObert = false;
    bool ProcesImpagat = false;
    bool ReixaBuida = true;
    int FilesSeleccionades = 0;
    bool PrimerConjunt = false, UltimConjunt = false;
    bool PortaPapersAmbRebuts = false;
    bool HiHaFilesRemeses = false;
    Money SaldoBestretes;
    // The current row.
    bool FilaBuida = true;
    bool FilaCobrada = false;
    bool FilaAbonamentZero = false;
    bool FilaAplicacio = false;  // advances view: an application (amount 0)
    bool FilaMetalic = false;    // advances view: remittance code beginning "00"
    QString RemesaFila;
    QString StatusFila;
    // Any row: without collected amount (and, normal view, without the zero payment date);
    // advances view: a remitted advance without collected amount.
    bool HiHaFilaSenseCobrar = false;
};

struct tKDCBMCBoto {
    QString Nom;
    bool Visible = true;
    bool Actiu = false;
    int Caption = 0;  // language text id (0: none)
    int Imatge = 0;   // picture number (0: unchanged)
};

// Every button of the bar, in a fixed order: Boto2LinA..E, BotoF2, BotoF3, BotoF4, BotoANTERIOR,
// BotoSEGUENT, BotoINS, BotoSUP, BotoINI, BotoFIN, BotoINT, BotoESC, BotoConfig.
QList<tKDCBMCBoto> EstatBotonsCobraments(const tKDCBMCEstatBarra& e);
// One button of the answer by name (a default button when absent).
tKDCBMCBoto BotoCobraments(const QList<tKDCBMCBoto>& parBotons, const QString& parNom);
