"""Where the generators write, and the external converters they may call."""
import pathlib
import subprocess


class Output:
    def __init__(self, game_dir, work_dir, xml_converter, lame, oggenc, convert="convert"):
        self.game_dir = pathlib.Path(game_dir).resolve()
        self.work_dir = pathlib.Path(work_dir).resolve()
        self.work_dir.mkdir(parents=True, exist_ok=True)
        self.xml_converter = xml_converter
        self.lame = lame
        self.oggenc = oggenc
        self.convert = convert  # ImageMagick: text for pictures, JPEG

    def path(self, relative):
        """A path under game/ (slashes), its folder made."""
        target = self.game_dir / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        # Never through a link: it would write into the game directory of another build.
        if target.is_symlink():
            target.unlink()
        return target

    def work(self, relative):
        """A scratch path under the build tree, its folder made."""
        target = self.work_dir / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        return target

    def write_bytes(self, relative, data):
        target = self.path(relative)
        # Unchanged files keep their time, so the engine's caches and make stay calm.
        if target.exists() and target.read_bytes() == data:
            return target
        target.write_bytes(data)
        return target

    def write_text(self, relative, text):
        return self.write_bytes(relative, text.encode("utf-8"))

    def run(self, *command):
        subprocess.run([str(c) for c in command], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def convert_xml(self, xml_path, target_relative):
        """OgreXMLConverter: a .mesh.xml or .skeleton.xml in the work folder to a binary in game/."""
        target = self.path(target_relative)
        # Its log goes beside the source, not into whatever folder the tool runs in.
        log = pathlib.Path(xml_path).with_suffix(".log")
        self.run(self.xml_converter, "-q", "-log", log, xml_path, target)
        return target

    def encode_mp3(self, wav_path, target_relative):
        target = self.path(target_relative)
        self.run(self.lame, "--quiet", "-b", "128", wav_path, target)
        return target

    def encode_ogg(self, wav_path, target_relative):
        target = self.path(target_relative)
        self.run(self.oggenc, "--quiet", "-q", "4", "-o", target, wav_path)
        return target

    def run_output(self, *command, data=None):
        """Runs a converter and gives what it wrote to its output."""
        return subprocess.run([str(c) for c in command], check=True, input=data,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
