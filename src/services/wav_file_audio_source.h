#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// An audio format that a source or sink offers: its name, RTP payload type and clock rate.
struct AudioFormat
{
    QString Name;
    int PayloadType = 0;
    int ClockRate = 0;

    friend bool operator==(const AudioFormat &, const AudioFormat &) = default;
};

/// G.711 µ-law at 8 kHz, payload type 0: the one format of the call answering service.
AudioFormat PcmuFormat();

/// The recorded prompt as its 16-bit mono PCM samples at 8 kHz (little-endian bytes), read whole
/// with librem's WAV reader, or the reason it cannot be played.
struct PromptAudio
{
    /// The sample bytes after the file's header.
    QByteArray Pcm;
    /// Empty when the prompt can be played; otherwise what is wrong, for the status.
    QString Problem;

    /// Reads `path`: a missing file, one that is no WAV librem reads, or one that is not 8 kHz
    /// 16-bit mono PCM gives a Problem and no samples.
    static PromptAudio Read(const QString &path);
};

/// Feeds the prompt into one call: each 20 ms tick takes the next 320 bytes (160 samples) and
/// hands them, as samples, to the raw-sample handler; a data length that is not a multiple of
/// 320 ends with a shorter chunk, and the source stops by itself at the end of the prompt.
///
/// The source lives on the thread that runs libre's loop and ticks on libre's timer there, so one
/// thread reads and advances the position: no chunk is sent twice or skipped. The ticks keep to
/// a 20 ms grid from the start, so a late tick does not delay the ones after it.
class WavFileAudioSource
{
public:
    static constexpr int SampleRate = 8000;
    static constexpr int ChunkMs = 20;
    static constexpr int ChunkBytes = 320;

    /// The samples of one chunk, with their sampling rate and duration.
    using RawSampleHandler =
        std::function<void(int samplingRate, int durationMs, const std::vector<int16_t> &samples)>;

    /// Reads the prompt at `path` (see PromptAudio::Read).
    explicit WavFileAudioSource(const QString &path);
    /// A source over a prompt read before; the samples are shared, not copied.
    explicit WavFileAudioSource(PromptAudio prompt);
    ~WavFileAudioSource();
    WavFileAudioSource(const WavFileAudioSource &) = delete;
    WavFileAudioSource &operator=(const WavFileAudioSource &) = delete;

    /// Whether the prompt was read; otherwise Problem() says why and Start sends nothing.
    bool IsReadable() const { return prompt.Problem.isEmpty(); }
    QString Problem() const { return prompt.Problem; }

    /// The formats the source offers: PCMU only.
    static QList<AudioFormat> Formats();

    /// Receives each chunk's samples; set before Start.
    void SetRawSampleHandler(RawSampleHandler handler) { rawSampleHandler = std::move(handler); }
    /// Runs once, after the last chunk was handed over (at once for an empty prompt).
    void SetFinishedHandler(std::function<void()> handler) { finishedHandler = std::move(handler); }

    /// Begins sending from the prompt's start: the first chunk goes at once, the next ones every
    /// 20 ms. Must run on libre's thread.
    void Start();
    /// Stops the ticks; nothing is sent after it. Also what the destructor does.
    void Close();
    /// Sends the next chunk, if any, and stops at the end of the prompt.
    void SendChunk();
    /// Whether ticks are running.
    bool IsSending() const { return sending; }
    /// How many chunks went out since Start.
    int ChunksSent() const { return chunksSent; }

    /// `n` bytes as n/2 16-bit samples: sample i from bytes 2i and 2i+1, little-endian.
    static std::vector<int16_t> ToSamples(const uint8_t *bytes, size_t n);

private:
    static void OnTimer(void *arg);
    void ScheduleNext();

    PromptAudio prompt;
    qsizetype position = 0;
    RawSampleHandler rawSampleHandler;
    std::function<void()> finishedHandler;
    // libre's timer; held by pointer so the header needs none of libre's.
    struct Timer;
    std::unique_ptr<Timer> timer;
    uint64_t startMs = 0;
    int chunksSent = 0;
    bool sending = false;
};
