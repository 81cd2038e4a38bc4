#pragma once
#include "KD.Enviaments.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Finestres.MantenimentG.h"

#include <QDate>
#include <QStringList>

class QLabel;
class QTableWidget;
class tKDLNMF_B;

inline constexpr int OperacioEnviaments = 21057;
inline constexpr int DretActualitzacioAutomaticaEnviaments = 40523;
inline constexpr int DretAnulacioGlobalEnviaments = 40524;
inline constexpr int DretInformeEnviaments = 47450;
inline constexpr int AjudaEnviaments = 4450;
inline constexpr int AjudaActualitzacioAutomaticaEnviaments = 4485;
inline constexpr int AjudaAnulacioGlobalEnviaments = 4490;
inline constexpr TColor ColorEnviaments = 358917;
// The recipient lookup: suppliers, customers and, when the company has them, pre-customers; a
// supplier comes back as a negative number.
inline constexpr int CercaDestinatarisEnviaments = 10050;

// The shipments window: the date in the header, the day's shipments in the grid (a delivery
// note or a recipient fills a row), the sums of the day or by route in the footer. From it the
// automatic fill, the global delete, the report and the carriers' names are opened.
class TKDLNMF : public TZ72MantGridF {
    Q_OBJECT
public:
    TKDLNMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDLNMF() override;

    QLabel* LSumes = nullptr;
    QLabel* TSumaP = nullptr;
    QLabel* TSumaK = nullptr;
    QLabel* TSumaI = nullptr;
    QTableWidget* SumesRutes = nullptr;

    // The footer shows the sums by route.
    bool fMostrantPeuGran = false;
    // The routes met while summing, in order of appearance.
    QStringList NumRutes;
    bool HiHaAnterior = false;
    bool HiHaSeguent = false;

    tKDLNMF_B* BackEnd() const;
    // The date in the header (invalid when none).
    QDate DataEnviament() const;

    // Opens (or brings forward) the window on that date.
    static void KDMostraTramesa(const QDate& parData);

    // Enter on the date: loads the day, or starts a new one.
    void EntraData();
    // The sums of the grid's rows, by day and by route.
    void CalculaSumes();
    // Switches the footer between the totals and the route grid.
    void CommutaPeu();
    // Cell check of the grid (the value may be rewritten); false keeps the cell.
    bool ReixaValidaCell(int parCol, int parRow, QString& parValor, bool parMostrarMissatges);
    // Copies the selected rows, or every row at the buttons position, to the clipboard.
    void CopiaLinies();
    // Pastes the lines of the clipboard before the current row; false when nothing was pasted.
    bool EnganxaLinies();
    // Opens the processes and the report from the window.
    void ObreActualitzacioAutomatica();
    void ObreAnulacioGlobal();
    void ObreInforme(const QString& parOpcioDirecta = QString());
    void ObreAgencies();

    void DonaCampCodi(QString& parCamps) override;
    void CarregaLlistaObjectes() override;
    void NotificacioLecturaReixa() override;
    void PosaTotEnBlanc() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                  tZ72GridPropietatsCelda& parPropietats) override;
    void ColocaControls() override;
    void Boto2LinAClick() override;
    void BotoF2Click() override;
    void BotoF4Click() override;
    void BotoFINClick() override;
    void BotoSUPClick() override;
    void BotoINIClick() override;
    void BotoINSClick();

protected:
    // Questions and messages (overridden by the tests).
    virtual bool ConfirmaCrearDestinataris(const QList<qint64>& parNumeros);
    virtual bool ConfirmaEsborrarDia();
    virtual void Avisa(int parIdTexte, const QString& parTexte);
    // Whether the paste dialog accepts lines of which some are marked "N".
    virtual bool ConfirmaEnganxar(const QList<QStringList>& parLinies);
    // Opens the recipient search once the current check is over.
    virtual void ObreCercaDestinatari();
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OmpleFila(int parRow, const tKDDadesEnviament& parDades, bool parPaquetsIKilos);
};

// Lines of the shipments window on the clipboard: one object per row, one text per column.
inline const QString FormatPortapapersEnviaments = QStringLiteral("KD72LNV Ver001");

class TDadesClipBoardKDLNMFLin : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ColAlb MEMBER ColAlb)
    Q_PROPERTY(QString ColCli MEMBER ColCli)
    Q_PROPERTY(QString ColEmp MEMBER ColEmp)
    Q_PROPERTY(QString ColTel MEMBER ColTel)
    Q_PROPERTY(QString ColDom MEMBER ColDom)
    Q_PROPERTY(QString ColLoc MEMBER ColLoc)
    Q_PROPERTY(QString ColRuta MEMBER ColRuta)
    Q_PROPERTY(QString ColPorts MEMBER ColPorts)
    Q_PROPERTY(QString ColPaquets MEMBER ColPaquets)
    Q_PROPERTY(QString ColPes MEMBER ColPes)
    Q_PROPERTY(QString ColImport MEMBER ColImport)
public:
    Q_INVOKABLE explicit TDadesClipBoardKDLNMFLin(QObject* parent = nullptr) : QObject(parent) {}
    QString ColAlb, ColCli, ColEmp, ColTel, ColDom, ColLoc, ColRuta, ColPorts, ColPaquets, ColPes, ColImport;
    // The cells in grid column order (0 to 10), and back.
    QStringList Cells() const;
    void SetCells(const QStringList& parCells);
};

class TDadesClipBoardKDLNMF : public tZ72DadesClipboard {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDadesClipBoardKDLNMF(QObject* parent = nullptr) : tZ72DadesClipboard(parent) {}
};

void RegistraClassesPortapapersKDLNMF();
// The lines of the shipments format in a clipboard stream; empty when it is not one.
QList<QStringList> LlegeixLiniesEnviaments(const QByteArray& parDades);

extern TKDLNMF* KDLNMF;
// Opens (or brings forward) the shipments window.
void MostraEnviaments();
