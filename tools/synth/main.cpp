// silkward_synth OUTDIR
// Writes every sound of the game into OUTDIR as 16-bit 44.1 kHz WAV files:
// mono effects and two stereo music loops. The output is the same, byte for
// byte, on every run.
#include <exception>
#include <filesystem>
#include <iostream>

#include "master.hpp"
#include "sounds.hpp"
#include "wav.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: silkward_synth OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);

        struct Effect {
            const char* file;
            synth::Mono (*make)();
        };
        const Effect effects[] = {
            {"snd_confirm.wav", synth::confirm_sound}, {"snd_back.wav", synth::back_sound},
            {"snd_buy.wav", synth::buy_sound},         {"snd_coin.wav", synth::coin_sound},
            {"snd_applause.wav", synth::applause_sound}, {"snd_correct.wav", synth::correct_sound},
            {"snd_wrong.wav", synth::wrong_sound},     {"snd_card.wav", synth::card_sound},
        };
        for (const Effect& effect : effects) {
            synth::Mono sound = effect.make();
            synth::finish_effect(sound);
            synth::write_wav(dir / effect.file, sound);
        }

        struct Music {
            const char* file;
            synth::Stereo (*make)();
        };
        const Music music[] = {{"snd_music0.wav", synth::menu_music}, {"snd_music1.wav", synth::game_music}};
        for (const Music& track : music) {
            synth::Stereo loop = track.make();
            synth::finish_music(loop);
            synth::write_wav(dir / track.file, loop);
        }
    } catch (const std::exception& e) {
        std::cerr << "silkward_synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
