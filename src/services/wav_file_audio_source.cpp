/*
 * Loads a WAV prompt into memory and sends it out in timed chunks. Start sends the first chunk
 * directly; after that SendChunk and ScheduleNext alternate through libre's timer until the
 * position reaches the end of the samples or Close clears the sending flag. The start time and the
 * chunk count together fix when each tick is due, so Start resets both.
 */
#include "wav_file_audio_source.h"

#include "services_texts.h"

#include <QFile>
#include <QFileInfo>

#include <re.h>
#include <rem.h>

struct WavFileAudioSource::Timer
{
    tmr value {};
};

AudioFormat PcmuFormat()
{
    return { QStringLiteral("PCMU"), 0, WavFileAudioSource::SampleRate };
}

PromptAudio PromptAudio::Read(const QString &path)
{
    PromptAudio prompt;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        prompt.Problem = ServicesTexts::SipPromptMissingText;
        return prompt;
    }
    aufile *file = nullptr;
    aufile_prm parameters {};
    const QByteArray encodedPath = QFile::encodeName(path);
    if (aufile_open(&file, &parameters, encodedPath.constData(), AUFILE_READ) != 0 || !file) {
        prompt.Problem = ServicesTexts::SipPromptNotWavText;
        return prompt;
    }
    // Nothing here resamples or mixes channels, and the chunk size relies on this format: 8000
    // samples/s × 20 ms × 2 bytes = 320 bytes.
    if (parameters.fmt != AUFMT_S16LE || parameters.srate != WavFileAudioSource::SampleRate
        || parameters.channels != 1) {
        prompt.Problem =
            ServicesTexts::SipPromptWrongFormatText.arg(parameters.srate).arg(parameters.channels);
        mem_deref(file);
        return prompt;
    }
    // The reader hands out the data chunk's bytes only, whatever the header's length.
    uint8_t buffer[4096];
    for (;;) {
        // In: the buffer's capacity; out: the bytes read, where 0 marks the end. It must be set
        // again on each round.
        size_t size = sizeof buffer;
        if (aufile_read(file, buffer, &size) != 0) {
            prompt.Problem = ServicesTexts::SipPromptNotWavText;
            prompt.Pcm.clear();
            break;
        }
        if (size == 0) {
            break;
        }
        prompt.Pcm.append(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    }
    mem_deref(file);
    return prompt;
}

WavFileAudioSource::WavFileAudioSource(const QString &path)
    : WavFileAudioSource(PromptAudio::Read(path))
{
}

WavFileAudioSource::WavFileAudioSource(PromptAudio audio)
    : prompt(std::move(audio))
    , timer(std::make_unique<Timer>())
{
    // Close cancels this timer even if Start never ran, so it has to be initialised here.
    tmr_init(&timer->value);
}

WavFileAudioSource::~WavFileAudioSource()
{
    Close();
}

QList<AudioFormat> WavFileAudioSource::Formats()
{
    return { PcmuFormat() };
}

void WavFileAudioSource::Start()
{
    Close();
    position = 0;
    chunksSent = 0;
    // An unreadable prompt ends here without the finished handler; a readable but empty one goes
    // on and finishes at once.
    if (!IsReadable()) {
        return;
    }
    sending = true;
    startMs = tmr_jiffies();
    SendChunk();
}

void WavFileAudioSource::Close()
{
    sending = false;
    if (timer) {
        tmr_cancel(&timer->value);
    }
}

void WavFileAudioSource::SendChunk()
{
    if (!sending) {
        return;
    }
    const qsizetype left = prompt.Pcm.size() - position;
    const qsizetype n = std::min<qsizetype>(ChunkBytes, left);
    if (n > 0) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(prompt.Pcm.constData() + position);
        position += n;
        ++chunksSent;
        if (rawSampleHandler) {
            rawSampleHandler(SampleRate, ChunkMs, ToSamples(bytes, static_cast<size_t>(n)));
        }
    }
    // The handler may have closed the source (the call ended meanwhile).
    if (!sending) {
        return;
    }
    if (position >= prompt.Pcm.size()) {
        // Closing first means the finished handler already sees IsSending() as false.
        Close();
        if (finishedHandler) {
            finishedHandler();
        }
        return;
    }
    ScheduleNext();
}

void WavFileAudioSource::ScheduleNext()
{
    // Started at 1000 with 3 chunks sent, the next is due at 1060: at 1047 the wait is 13 ms, at
    // 1065 it is 0. The comparison below keeps the unsigned subtraction from wrapping.
    const uint64_t due = startMs + static_cast<uint64_t>(chunksSent) * ChunkMs;
    const uint64_t now = tmr_jiffies();
    tmr_start(&timer->value, due > now ? due - now : 0, &WavFileAudioSource::OnTimer, this);
}

// libre passes back the pointer given to tmr_start; the destructor cancels the timer, so no tick
// reaches a destroyed source.
void WavFileAudioSource::OnTimer(void *arg)
{
    static_cast<WavFileAudioSource *>(arg)->SendChunk();
}

std::vector<int16_t> WavFileAudioSource::ToSamples(const uint8_t *bytes, size_t n)
{
    std::vector<int16_t> samples(n / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Bytes 0xFE 0xFF give 0xFFFE, which is -2. An odd last byte is left out, as n / 2 rounds
        // down.
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i])
                                          | static_cast<uint16_t>(bytes[2 * i + 1]) << 8);
    }
    return samples;
}
