#pragma once
// The rules of the restaurant terminal settings window and of the point-of-sale settings window,
// without widgets: user print formats in DOCUMENTOS, user devices and their fourteen escape
// sequences in CFGDSP, the built-in devices of the device workbook, the paper trays of a CUPS
// printer, the touch layouts of a user and the checks of the company's point-of-sale options.
// Every value from outside is bound as a parameter; a failing statement answers false and
// changes nothing.
#include <QChar>
#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

namespace dal {
class Connection;
}

// --- User print formats ---

// Results of creating a user format: 0 created, else the text id of the refusal.
enum tVQResultatNouFormat {
    nfCreat = 0,
    nfNomBuit = 1481,
    nfNomMaster = 1483,
    nfOrigenNoTrobat = 1484,
    nfNomRepetit = 1485,
    nfError = -1,
};

// Creates a user format of the four group letters at the start of parOrigen ("VETK" + name, or
// "VETK" + two-digit number of a built-in format when parEsMaster) named parNom, as a copy of its
// source: the built-in format read from the master archive, or the user format's stored
// document. parModul is the module prefix of the DOCUMENTOS groups ("KD"). On success
// parResposta is the group letters followed by the new name.
tVQResultatNouFormat CreaFormatUsuari(dal::Connection& parConnexio, const QString& parModul, const QString& parOrigen,
                                      bool parEsMaster, const QString& parNom, const QString& parUsuari,
                                      const QString& parArxiuMasters, QString& parResposta);
// Deletes the user format of a stored format value ("F" + four group letters + name); false
// when it is not a user format or the statement fails.
bool EsborraFormatUsuari(dal::Connection& parConnexio, const QString& parModul, const QString& parValor);

// --- Paper trays ---

// The InputSlot choices of a PPD file, in its order, by their shown text (libcups).
QStringList SafatesFitxerPPD(const QString& parRutaPPD);
// The InputSlot choices of a CUPS queue's PPD; empty when the queue has none or is unknown.
QStringList SafatesImpressoraCups(const QString& parImpressora);
// The printer whose trays a document row lists: 0 and 1 the first printer, 2 the second, 3 the
// point-of-sale printer.
QString ImpressoraDeFila(int parNumImpressora, const QString& parImpressora1, const QString& parImpressora2,
                         const QString& parImpressora3);

// --- Devices ---

// Kind letters of the device rows: "C" drawer, "V" display, "E" barcode reader, "B" scale,
// "T" card reader, "F" loyalty card.
struct tVQEntradesCombo {
    QStringList Textos;
    QStringList Valors;
};

// The built-in devices of the workbook: each row as kind letter, stored name ("M" + description)
// and the fourteen sequences. Raises Exception when the workbook cannot be read.
QList<QStringList> LlegeixModelsDispositius(const QString& parFitxer);
// Appends the user devices of a kind (CFGDSP) and then the built-in ones of the workbook, sorted by
// name; texts from the name's second character, at most 40 characters. False when the workbook
// could not be read (the user devices are appended all the same).
bool AfegeixDispositius(tVQEntradesCombo& parEntrades, QChar parLletra, dal::Connection& parConnexio,
                        const QString& parFitxerModels);
// The card gateways (parFidelitzacio false) or loyalty programmes the device layer offers, as code
// and name text.
tVQEntradesCombo PasarelesTarja(bool parFidelitzacio);

// Checks the description of a new device of a kind: 0 free, 56502 empty, 56503 equal to the
// device it starts from or already used by a user or built-in device of that kind.
int ComprovaNouDispositiu(QChar parLletra, const QString& parDescripcio, const QString& parNomOriginal,
                          dal::Connection& parConnexio, const QString& parFitxerModels);
// The fourteen sequences of a device value: from the workbook when parEsMaster, else from CFGDSP.
// False when the device is not found (the list is then fourteen empty texts).
bool LlegeixEscapesDispositiu(QChar parLletra, const QString& parValor, bool parEsMaster, dal::Connection& parConnexio,
                              const QString& parFitxerModels, QStringList& parEscapes);
// Stores the sequences of the user device "D" + parDescripcio: a new row, or the existing one.
bool GravaEscapesDispositiu(QChar parLletra, const QString& parDescripcio, const QStringList& parEscapes, bool parNou,
                            dal::Connection& parConnexio);
// Deletes a user device by its stored value ("D" + description).
bool EsborraDispositiu(QChar parLletra, const QString& parValor, dal::Connection& parConnexio);

// The device test of the sequences being typed: the bytes sent to a printer ("I"), a customer
// display ("V") or a drawer ("C"); empty for any other kind.
QByteArray BytesProvaDispositiu(QChar parLletra, const QStringList& parEscapes);
// Sends the test to a port: "COM1".."COM9" with its serial settings, "LPT1".."LPT3", or a raw
// printer (a device path, "host:port" or a CUPS queue). False when there is nothing to send or the
// port does not open or take the bytes. The device slots of the workstation are left as they are.
// parAbansDeTancar runs once the bytes went, while the port is still open.
bool ProvaDispositiu(QChar parLletra, const QStringList& parEscapes, const QString& parPort,
                     const QString& parConfiguracio, const std::function<void()>& parAbansDeTancar = nullptr);

// Which controls of a device row take input. parIndexPort: 0 empty, 1-3 LPT, 4-12 COM, above a
// printer; parTePort false for the rows without a port combo.
struct tVQEstatFilaDispositiu {
    bool PortActiu = false;
    bool ConfiguracioActiva = false;
};
tVQEstatFilaDispositiu EstatFilaDispositiu(bool parTriat, bool parPasarela, bool parBasculaXarxa, bool parTePort,
                                           int parIndexPort);
// The serial settings a device row starts with.
inline constexpr const char* ConfiguracioPortDefecte = "9600,N,8,2";

// --- Touch layouts ---

// The USUARIOS column of a keyboard kind's layout: "V" U_TPTDMV, "H" U_TPTDMH, else U_TPTTAC.
QString ColumnaDisposicioTPV(const QString& parTipus);
// Empties a user's layout of a kind, so the touch window uses its built-in layout.
bool RestauraTPV(dal::Connection& parConnexio, const QString& parTipus, const QString& parUsuari);
// Copies one kind's layout of parOrigen onto parDesti.
bool CopiaTPV(dal::Connection& parConnexio, const QString& parTipus, const QString& parOrigen, const QString& parDesti);

// --- Company point-of-sale options ---

// Whether the invoicing mode may change from the stored value to the new one: 0 yes, 51229 while
// an open ticket-type document is in KDTPV, 51239 when leaving "G" with tickets not grouped yet.
int ComprovaCanviFacturacio(dal::Connection& parEmpresa, const QString& parEmmagatzemat, const QString& parNou);
// The invoicing series: 0 valid, -1 refused silently (empty with global invoicing), 51228 beyond "U".
int ValidaSerieFacturacio(const QString& parSerie, bool parGlobal);
// Whether the simplified invoices may number in parSerie: 0 yes, 51242 when a customer, a
// pre-customer or an agent invoices in it (an invoice and a ticket would share its numbers).
int ComprovaSerieFacturesSimplificades(dal::Connection& parEmpresa, const QString& parSerie);
// The price level of room charges: 0 to 3.
bool PreuVendaValid(int parNivell);
// Whether KDTIK holds any ticket.
bool HiHaTickets(dal::Connection& parEmpresa);
// A hotel company number as the older-generation program names its files: two digits.
QString DosDigitsEmpresaHotel(const QString& parNumero);
