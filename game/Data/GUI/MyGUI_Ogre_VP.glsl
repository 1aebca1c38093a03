#version 120
// MyGUI's vertex program on RenderSystem_GL. MyGUI sets worldViewProj every frame; Ogre binds the
// attributes vertex, colour and uv0 by these names.
uniform mat4 worldViewProj;

attribute vec4 vertex;
attribute vec4 colour;
attribute vec4 uv0;

varying vec4 outColour;
varying vec2 outUV;

void main()
{
    gl_Position = worldViewProj * vertex;
    outColour = colour;
    outUV = uv0.xy;
}
