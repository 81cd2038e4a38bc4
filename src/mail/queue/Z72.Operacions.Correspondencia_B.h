#pragma once
// The library of correspondence texts: folders five levels deep and the rich texts inside them,
// kept in TEXTOS of the common database with an access code per row ("U" everybody may change it,
// "R" everybody sees it and only its owner changes it, "V" only its owner sees it). Every value
// reaches the engine as a bound parameter.
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

inline constexpr int NivellsCarpetaTextos = 5;
inline constexpr int LlargadaNomCarpetaTextos = 15;
inline constexpr int LlargadaNomTexte = 80;

// A folder path: up to five level names from the top; the root is the empty path.
using tZ72CamiCarpeta = QStringList;
// The path with its trailing empty levels dropped and at most five levels.
tZ72CamiCarpeta NormalitzaCami(const tZ72CamiCarpeta& parCami);
// Level n (1..5) of a path, empty when the path is shorter.
QString NivellCami(const tZ72CamiCarpeta& parCami, int parNivell);

// One folder or text row.
struct tZ72Correspondencia_InfoTexte {
    QString X_CARPETA1, X_CARPETA2, X_CARPETA3, X_CARPETA4, X_CARPETA5;
    QString X_NOMBRE;
    QString X_ACCESO;
    QString X_USUARIO;
    QDate X_FECHA;
    QByteArray X_TEXTO;  // the rich text, when the read asked for it
    tZ72CamiCarpeta Cami() const;
    void PosaCami(const tZ72CamiCarpeta& parCami);
};
using tZ72Correspondencia_RelacioTextes = std::vector<tZ72Correspondencia_InfoTexte>;

// The owner and access code kept on a folder node of the tree.
struct tInfoCarpetaTexte {
    QString Usuari;
    QString DretsAcces;
};

// What a folder or text operation ended in.
enum tZ72ResultatTextos {
    rtt_Ok,
    rtt_NomBuit,           // the name is blank
    rtt_NomMassaLlarg,     // more characters than the column holds
    rtt_Duplicat,          // the name exists already in that folder (or the statement failed)
    rtt_MassaNivells,      // a sixth level was asked for
    rtt_ContingutOcult,    // the folder holds rows the user may not see: not deleted
    rtt_ContingutReservat, // the folder holds other users' reserved ("R") texts or folders: not deleted
    rtt_NoExisteix,        // the row is gone
    rtt_SenseDrets,        // a text of another owner with access "R"
    rtt_Error,             // any other failure of the engine
};

// One request of the name dialog: create ("alta"), change ("edicion") or delete ("baja") a
// folder ("carpetas") or a text ("textos").
struct tZ72OperacioTextos {
    bool Carpeta = false;
    QString Operacio;            // "alta", "edicion", "baja"
    tZ72CamiCarpeta Cami;        // folder: its parent for "alta", itself otherwise; text: its folder
    QString NomAnterior;         // text: its current name
    QString Nom;                 // the answered name (for a folder being changed: its new level name)
    QString Acces = QStringLiteral("U");
    QString AccesAnterior = QStringLiteral("U");
    QString Usuari;              // owner; rewritten to the user for "alta" or a changed access code
    QDate Data;
};

// The back end of the correspondence window's texts: reads and writes TEXTOS on the
// texts-and-attachments connection of a context.
class tZ72Correspondencia_B {
public:
    explicit tZ72Correspondencia_B(tZ72DadesDeThread* parContext);
    virtual ~tZ72Correspondencia_B() = default;

    // Opens the texts-and-attachments database and the correspondence database.
    virtual bool ObraTaules();
    virtual void TancaTaules() {}

    dal::Connection& Connexio() const;
    tZ72DadesDeThread* Context() const { return fContext; }
    // The logged-in user, whether he is a supervisor (company-level work) and whether he is the
    // installation's own supervisor; taken from the context and the global state, and settable.
    QString UsuariConnectat() const { return fUsuari; }
    bool EsSupervisor() const { return fSupervisor; }
    bool EsSupervisorReal() const { return fSupervisorReal; }
    void PosaUsuari(const QString& parUsuari, bool parSupervisor, bool parSupervisorReal);
    // Rights on a row by its access code and owner: a text may be changed by the installation's
    // supervisor, when its code is "U", or by its owner; deleted (and a folder changed or deleted)
    // by the installation's supervisor, when its code is "U", or by the owner of an "R" row. A
    // company supervisor has no more rights here than any user: the texts are the installation's.
    bool PotEditar(const QString& parAcces, const QString& parPropietari) const;
    bool PotEsborrar(const QString& parAcces, const QString& parPropietari) const;
    // The user handed to the text reads: empty for a real supervisor (sees every text).
    QString UsuariLectura() const;

    // Every folder row, parents before their subfolders; other users' private folders never.
    tZ72Correspondencia_RelacioTextes DonaCarpetes(const QString& parUsuari) const;
    // The folder rows one level below the given folder ({"*"}: every folder row); with
    // parAmagades also those the user may not see.
    tZ72Correspondencia_RelacioTextes DonaCarpetesDeCarpeta(const QString& parUsuari, const tZ72CamiCarpeta& parCami,
                                                            bool parAmagades = false) const;
    // Whether the folder reads show the user that folder row (another user's private folder never).
    bool MostraCarpeta(const tZ72Correspondencia_InfoTexte& parCarpeta, const QString& parUsuari) const;
    // The texts of exactly that folder by name, with their rich text when asked; an empty user
    // sees private texts of everybody.
    tZ72Correspondencia_RelacioTextes DonaTextosDeCarpeta(const QString& parUsuari, const tZ72CamiCarpeta& parCami,
                                                         bool parAmbContingut = false) const;
    // The same rows for each of several folders, in the folders' order (each folder's rows in no
    // particular order), read by one statement for every kCarpetesPerLectura of them.
    static constexpr int kCarpetesPerLectura = 16;
    std::vector<tZ72Correspondencia_RelacioTextes> DonaTextosDeCarpetes(const QString& parUsuari,
                                                                       const QList<tZ72CamiCarpeta>& parCamins,
                                                                       bool parAmbContingut = false) const;
    // The rich text of a text (empty when none).
    QByteArray DonaContingutTexte(const QString& parNomTexte, const tZ72CamiCarpeta& parCami) const;
    // Stores the rich text of an existing text the user may change (PotEditar, on the row as
    // stored); false when the text no longer exists, is not the user's to change or the statement
    // fails, which parResultat tells (the caller reports it).
    bool GravaContingutTexte(const QString& parNomTexte, const tZ72CamiCarpeta& parCami, const QByteArray& parContingut,
                             tZ72ResultatTextos* parResultat = nullptr);

    // Runs one operation of the name dialog; all or nothing. parOp.Usuari takes the new owner.
    tZ72ResultatTextos ExecutaOperacio(tZ72OperacioTextos& parOp);

    // The last engine message (for the log).
    QString DarrerError() const { return fDarrerError; }

private:
    bool Propietari(const QString& parPropietari) const;
    tZ72DadesDeThread* fContext;
    QString fUsuari;
    bool fSupervisor = false, fSupervisorReal = false;
    mutable QString fDarrerError;
};

// A folder as a search path: U+0001 and its levels joined by U+0001 (the root: U+0001 alone).
QString CamiCercaTextos(const tZ72CamiCarpeta& parCami);
tZ72CamiCarpeta CamiDeCercaTextos(const QString& parCamiCerca);

class tZ72DocumentRTF;

// Search for texts by name, and optionally by content, from a folder and optionally its subfolders,
// depth first with the children of a folder in name order. Only what the tree shows the user is
// looked at: other users' private folders are skipped and, for users who are not real
// supervisors, other users' private texts too.
class tZ72CercaTextos {
public:
    explicit tZ72CercaTextos(const tZ72Correspondencia_B& parBackEnd);
    ~tZ72CercaTextos();
    tZ72CercaTextos(const tZ72CercaTextos&) = delete;
    tZ72CercaTextos& operator=(const tZ72CercaTextos&) = delete;

    void Inicia(const tZ72CamiCarpeta& parCarpetaInicial, const QString& parValor, bool parIncloureSubdirs,
                bool parBuscaDinsRTF);
    // The next match (search path of its folder, U+0001 and the name), or empty when none is left.
    // parProgres is told of every folder explored (its levels joined by "/") and may answer false
    // to cancel, which ends the search (Cancelada then says so).
    QString Seguent(const std::function<bool(const QString&)>& parProgres = {});
    // The previous match; empty at the first one (it stays shown).
    QString Anterior();
    void Acaba();

    bool Activa() const { return fActiva; }
    bool Cancelada() const { return fCancelada; }
    const QStringList& Coincidents() const { return fCoincidents; }
    int Index() const { return fIdx; }
    // Does a text match (name without extension, then content when asked)?
    bool Coincideix(const tZ72CamiCarpeta& parCami, const QString& parNom) const;
    // Whether a plain text contains the value, "*" standing for any run of characters, any case.
    static bool ContéValor(const QString& parText, const QString& parValor);
    // The value as that pattern.
    static QRegularExpression PatroValor(const QString& parValor);

private:
    void Explora();
    const tZ72Correspondencia_B& fB;
    QString fValor;
    QRegularExpression fPatro;           // the value as a pattern, built once per search
    QHash<QString, QByteArray> fContinguts;  // rich texts of the current folder's texts (content searches)
    mutable QString fText;  // the plain text of the text being matched
    mutable std::unique_ptr<tZ72DocumentRTF> fDocument;  // the same, read into one document where it must be
    bool fSubdirs = true, fDinsRTF = false, fActiva = false, fCancelada = false;
    bool fPerExplorar = false;       // the current folder's texts are still to be read
    bool fArbre = false;             // fPendents holds every folder the search goes through
    QStringList fPendents;           // folders still to explore, in the search's order; the first is the current one
    QHash<QString, tZ72Correspondencia_RelacioTextes> fLlegides;  // texts of pending folders read ahead
    QStringList fArxius;             // names of the current folder
    int fPosArxiu = 0;               // next name of the current folder to look at
    QStringList fCoincidents;
    int fIdx = -1;
};
