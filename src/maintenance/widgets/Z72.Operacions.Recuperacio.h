#pragma once
// The restore windows: the source choice (a folder or the e-mail node), the archive list of a
// folder, the restore progress window that drives tZ72Recuperacio_B, and its two questions.
#include "Z72.Finestres.TractamentEspecial.h"
#include "Z72.Operacions.ProgresCopia.h"
#include "Z72.Operacions.RecuperacioCorreu_B.h"
#include "Z72.Operacions.Recuperacio_B.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QTimer;
class tZ72TreeCarpetes;

// Accesorios > "Recuperación Copia de Seguridad": where the backup is. A folder opens the
// archive list; the e-mail node the mailbox.
class TZ72FinestraCopiaSeguretatRecuperacio : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72FinestraCopiaSeguretatRecuperacio(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* LCarpetaOrigen = nullptr;
    tZ72TreeCarpetes* CarpetaOrigen = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    void BotoINTClick();

protected:
    void FormCreate() override;
};

// The archives of a folder: what each holds, the active company's preselected, one archive or
// the newest of every company of the year, deletion, and the restore of the chosen ones.
class TZ72FinestraCopiaSeguretatRecuperacio2 : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72FinestraCopiaSeguretatRecuperacio2(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QTableWidget* ReixaEmpreses = nullptr;
    QList<tZ72ArxiuLlistat> Files;
    tZ72TipusCopiaSeguretat TipusCopiaSeguretat = tcsCopiaSeguretat;
    bool fTodasLasEmpresas = false;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    void OmpleReixaEmpreses();
    void SetTodasLasEmpresas(bool parActiu);
    void BotoSUPClick();
    void BotoINTClick();
    // Rows chosen, in grid order, that may be restored or deleted here.
    QList<int> FilesSeleccionadesPropies() const;

protected:
    void FormCreate() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString Carpeta() const;
    void PintaFiles();
    bool fSemaforCanviantTodasEmpresas = false;
};

// The restore: a progress window that restores every archive of its options and opens the
// restored company. Its modal result is mrOk or mrCancel.
class TZ72FinestraCopiaSeguretatRecuperacio3 : public TZ72FinestraProgresCopia {
    Q_OBJECT
public:
    TZ72FinestraCopiaSeguretatRecuperacio3(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    bool BotoESCEnabled = true;
    // Archives restored by the run.
    int Recuperats = 0;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    void Cancela() override;

protected:
    void FormCreate() override;

private:
    void MessageInicia() override;
};

// What the mailbox window is doing; it may close only while the list is shown, a message waits
// for its restore, or the restore has started.
enum tEstatPOP3_o_IMAP {
    etBaixantHeaders,
    etVisualitzantHeaders,
    etBaixantMissatge,
    etMissatgeBaixat,
    etBorrantMissatges,
    etAnarARecuperar
};

// The mailbox: the backup mails of the user's account. Run downloads the chosen one (its body
// shown, its attachments saved) and, pressed again, restores it (at once for the servers of the
// direct-restore setting); the message is deleted on the server once its archive was restored.
// Delete removes a message on its own.
class TZ72FinestraCopiaSeguretatRecuperacio4 : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72FinestraCopiaSeguretatRecuperacio4(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72FinestraCopiaSeguretatRecuperacio4() override;

    QTableWidget* Missatges = nullptr;
    QLabel* LEstat = nullptr;
    QProgressBar* ProgressBar = nullptr;
    class QPlainTextEdit* Previsualitzacio = nullptr;
    tZ72TipusCopiaSeguretat TipusCopiaSeguretat = tcsCopiaSeguretat;
    tEstatPOP3_o_IMAP Estat = etBaixantHeaders;
    // The account's server text as stored ("host" or "host:port").
    QString Servidor;
    tZ72BustiaCorreu Bustia;
    QList<tZ72MissatgeCorreu> Files;
    // Paths of the attachments saved (the first ten).
    QStringList MatriuFitxers;
    // Test hook: certificates to trust besides the system's.
    static inline QString FitxerCA;

    void PreparaModificacions(tModificacionsAFerAControls& m) override;
    void CarregaMissatges();
    void BotoINTClick();
    void BotoSUPClick();

protected:
    void FormCreate() override;
    void reject() override;

private:
    void PosaEstat(const QString& parText);
    bool BaixaMissatge(const tZ72MissatgeCorreu& parFila);
    void ObreRecuperacio();
    void EsborraAnnexos();
    QString fCarpetaAnnexos;
    // The message downloaded and waiting for its restore.
    tZ72MissatgeCorreu fBaixat;
    QString fNomAnnex;
    QString fRemitent;
};

// One question of the restore: a caption, lines of text and one answer.
class TZ72FinestraCopiaSeguretatRecuperacioPregunta : public QDialog {
    Q_OBJECT
public:
    TZ72FinestraCopiaSeguretatRecuperacioPregunta(QWidget* parPare, const QString& parTitol,
                                                   const QStringList& parLinies, const QString& parEtiqueta,
                                                   bool parClau, int parLongitud, const QString& parValor);
    QLineEdit* Resposta = nullptr;
};

// Accesorios > "Recuperación Copia de Seguridad" (operation 1042): the source choice, modally.
int MostraRecuperacioCopiaSeguretat();
// Puts the menu item's hook in place.
void InstallaRecuperacioCopiaSeguretat();
